// A stack of 32-bit words kept in blocks: it grows one block at a time as it is pushed and never
// copies what it holds. Blocks double from 1 KiB up to 256 KiB, so a shallow stack stays small
// and a deep one never holds more than one block beyond its deepest use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gridloom::detail {

class BlockStack {
  public:
    bool empty() const noexcept { return top_ == nullptr; }

    // The word on top; the stack must not be empty. It stays in place while words are pushed
    // above it.
    std::uint32_t& top() noexcept { return *top_; }

    // Throws std::bad_alloc when a new block cannot be had; the stack is then unchanged.
    void push(std::uint32_t word) {
        if (top_ == nullptr || top_ + 1 == end_) {
            enter_block(top_ == nullptr ? 0 : block_ + 1);
            top_ = begin_;
        } else {
            ++top_;
        }
        *top_ = word;
    }

    // The stack must not be empty. Emptied blocks are kept for the next push.
    void pop() noexcept {
        if (top_ != begin_) {
            --top_;
        } else if (block_ == 0) {
            top_ = nullptr;
        } else {
            enter_block(block_ - 1);
            top_ = end_ - 1;
        }
    }

  private:
    static constexpr std::size_t block_words(std::size_t index) noexcept {
        constexpr std::size_t doublings = 8;
        return std::size_t{256} << (index < doublings ? index : doublings);
    }

    // Makes block `index` current, allocating it when the stack first reaches it (no pop enters
    // a block that was never allocated).
    void enter_block(std::size_t index) {
        if (index == blocks_.size()) {
            blocks_.reserve(index + 1);
            blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(block_words(index)));
        }
        block_ = index;
        begin_ = blocks_[index].get();
        end_ = begin_ + block_words(index);
    }

    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    std::size_t block_ = 0;
    std::uint32_t* begin_ = nullptr;
    std::uint32_t* end_ = nullptr;
    std::uint32_t* top_ = nullptr;
};

}  // namespace gridloom::detail
