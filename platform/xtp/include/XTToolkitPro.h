// The component pack's controls used by the plug-in: report control, property grid, icon
// buttons.
#pragma once

#include <xtp/xtp_defs.h>
#include <xtp/button.h>
#include <xtp/image_manager.h>
#include <xtp/property_grid_item.h>
#include <xtp/property_grid.h>
#include <xtp/report_record.h>
#include <xtp/report_control.h>
