// Icon resources: loaded from a module's XPM images into shared icon handles.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "internal.h"

#include <map>
#include <mutex>
#include <tuple>

namespace lx3d::mfc {
namespace {

// Turns a module's XPM icon templates into icon handles, each a pointer to a heap object cast to
// the handle type. One map keyed by module, id and final pixel size holds these objects under one
// mutex, so a repeated load with the same key yields the same handle. Entries are not removed, so
// a handle stays usable for the rest of the process.
struct IconObject {
    QIcon icon;
    int size = 0;
};

std::mutex& IconMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::tuple<HINSTANCE, UINT, int>, IconObject*>& SharedIcons()
{
    static auto* map = new std::map<std::tuple<HINSTANCE, UINT, int>, IconObject*>();
    return *map;
}

QImage ImageOf(const char* const* xpm) { return xpm ? QImage(xpm) : QImage(); }

}  // namespace

QIcon IconOf(HICON icon)
{
    return icon ? reinterpret_cast<IconObject*>(icon)->icon : QIcon();
}

int IconSizeOf(HICON icon) { return icon ? reinterpret_cast<IconObject*>(icon)->size : 0; }

}  // namespace lx3d::mfc

using namespace lx3d::mfc;

extern "C" {

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type != IMAGE_ICON || !hInst || !IS_INTRESOURCE(name)) return NULL;
    UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const IconTemplate* t = FindIconTemplate(hInst, id);
    if (!t) return NULL;
    QImage small = ImageOf(t->xpm16), large = ImageOf(t->xpm32);
    int own = !small.isNull() ? small.width() : large.width();
    // Icons are square: cx wins, then cy, then the default of 32, then the width of the module's
    // own image. For example cx 0 with cy 24 gives 24 by 24.
    int size = cx > 0 ? cx : cy > 0 ? cy : (fuLoad & LR_DEFAULTSIZE) ? 32 : own;
    std::lock_guard<std::mutex> lock(IconMutex());
    // A new key yields a null slot, which is filled below while the lock is still held.
    IconObject*& icon = SharedIcons()[{hInst, id, size}];
    if (!icon) {
        icon = new IconObject;
        icon->size = size;
        // The image drawn for the size wins; otherwise the nearest one is scaled.
        QImage exact = size == small.width() ? small : size == large.width() ? large : QImage();
        if (exact.isNull()) {
            // With both images present, size 12 is scaled from the small one and size 24 down from
            // the large one.
            const QImage& src = (large.isNull() || (!small.isNull() && size <= 16)) ? small : large;
            exact = src.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        icon->icon.addPixmap(QPixmap::fromImage(exact));
    }
    return reinterpret_cast<HANDLE>(icon);
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    return reinterpret_cast<HICON>(LoadImageA(hInstance, lpIconName, IMAGE_ICON, 32, 32, LR_SHARED));
}

// The object is shared through the map by other holders of the handle, so it is kept.
BOOL WINAPI DestroyIcon(HICON hIcon) { return hIcon != NULL; }

}  // extern "C"
