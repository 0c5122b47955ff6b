// Framework extensions; the subset here needs nothing beyond <afxwin.h>.
#pragma once
#include "afxwin.h"
