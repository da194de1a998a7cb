#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// The live objects of one kind, in creation order. The list owns its objects.
//
// An object may take itself out while a walk is at it (a present that lands, a snowflake that
// falls out) and then finish its own update: taking out during a walk only marks the entry, and
// the object is freed once the outermost walk is over, so nothing is freed under a running method.
template <typename T>
class ObjectList {
   public:
    // Appends the object; the game never adds to a list while walking that same list.
    T& add(std::unique_ptr<T> object) {
        entries_.push_back({std::move(object), true});
        ++liveCount_;
        return *entries_.back().object;
    }

    // Takes out the very same object (identity, not equality); does nothing if it is not here.
    void remove(const T* object) {
        auto entry = std::find_if(entries_.begin(), entries_.end(), [object](const Entry& e) {
            return e.live && e.object.get() == object;
        });
        if (entry == entries_.end()) return;
        entry->live = false;
        --liveCount_;
        if (walkDepth_ == 0) sweep();
    }

    // Walks oldest first; entries taken out during the walk are skipped from then on.
    template <typename Fn>
    void forEach(Fn&& fn) {
        ++walkDepth_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].live) fn(*entries_[i].object);
        }
        if (--walkDepth_ == 0) sweep();
    }

    std::size_t count() const { return liveCount_; }
    bool empty() const { return liveCount_ == 0; }

    // The most recently added object still in the list, or nullptr.
    T* last() const {
        for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
            if (entry->live) return entry->object.get();
        }
        return nullptr;
    }

    void clear() {
        for (Entry& entry : entries_) entry.live = false;
        liveCount_ = 0;
        if (walkDepth_ == 0) sweep();
    }

   private:
    struct Entry {
        std::unique_ptr<T> object;
        bool live;
    };

    void sweep() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }

    std::vector<Entry> entries_;
    std::size_t liveCount_ = 0;
    int walkDepth_ = 0;
};
