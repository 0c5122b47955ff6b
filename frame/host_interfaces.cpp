/*
 * Defines the interface table that the entry point fills and others read.
 */
#include "frame/host_interfaces.h"

QVZ3D::HostInterfaceTable hostInterfaces;
