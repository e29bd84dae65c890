#pragma once
// The skin pages of a device: four slots, each empty or owning one page. Reading a slot or
// walking the slots gives plain page pointers (null where a slot is empty), so that the
// window can use the pages without taking part in their ownership.

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "skin/skin_model.h"

namespace r36 {

inline constexpr int DEVICE_PAGE_COUNT = 4;

class PageSlots {
 public:
  using Storage = std::array<std::unique_ptr<TSkin>, DEVICE_PAGE_COUNT>;

  // Walks the slots as page pointers.
  class Iterator {
   public:
    explicit Iterator(Storage::const_iterator slot) : slot_(slot) {}
    TSkin* operator*() const { return slot_->get(); }
    Iterator& operator++() {
      ++slot_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    Storage::const_iterator slot_;
  };

  // The page in slot `index` (0..3), null when there is none.
  TSkin* operator[](std::size_t index) const { return slots_.at(index).get(); }
  Iterator begin() const { return Iterator(slots_.begin()); }
  Iterator end() const { return Iterator(slots_.end()); }

  // Puts `page` into slot `index` (0..3), destroying the page that was there.
  void Set(std::size_t index, std::unique_ptr<TSkin> page) { Release(slots_.at(index), std::move(page)); }
  void Clear() {
    for (auto& slot : slots_) Release(slot, nullptr);
  }

 private:
  // The slot no longer names the old page while it is destroyed, so that anything the
  // destruction calls finds the slot already changed.
  static void Release(std::unique_ptr<TSkin>& slot, std::unique_ptr<TSkin> page) {
    std::unique_ptr<TSkin> old = std::exchange(slot, std::move(page));
    old.reset();
  }

  Storage slots_;
};

}  // namespace r36
