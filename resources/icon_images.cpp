// The module's icons: 131 a green box with a mouse pointer, 133 a green plus, 134 a red cross,
// 135 an arrow up, 136 an arrow down; each drawn at 16 and 32 pixels (icons/draw_icons.py).
#include <afxwin.h>

#include "module_resources.h"
#include "resource.h"

namespace lx3d::resources {
namespace {

#include "icons/icons.inc"

constexpr lx3d::mfc::IconTemplate kIcons[] = {
    {IDI_PICK, kPick16, kPick32},
    {IDI_ADD, kAdd16, kAdd32},
    {IDI_DELETE, kDelete16, kDelete32},
    {IDI_MOVE_UP, kMoveUp16, kMoveUp32},
    {IDI_MOVE_DOWN, kMoveDown16, kMoveDown32},
};

}  // namespace

const lx3d::mfc::IconTemplate* IconTemplates(size_t* count)
{
    *count = sizeof kIcons / sizeof kIcons[0];
    return kIcons;
}

}  // namespace lx3d::resources
