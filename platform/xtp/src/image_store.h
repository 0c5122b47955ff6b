// Images of a control by image identifier, as Qt icons.
#pragma once

#include <map>

#include <QIcon>

namespace lx3d::xtp {

class ImageStore {
public:
    /** Stores icon under id, replacing an earlier one. */
    void set(unsigned id, const QIcon& icon) { icons_[id] = icon; }
    /** The icon stored under id; a null icon when there is none. */
    QIcon get(unsigned id) const
    {
        auto it = icons_.find(id);
        return it == icons_.end() ? QIcon() : it->second;
    }
    bool contains(unsigned id) const { return icons_.count(id) != 0; }

private:
    std::map<unsigned, QIcon> icons_;
};

}  // namespace lx3d::xtp
