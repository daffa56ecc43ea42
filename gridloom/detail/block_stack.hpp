// A stack of 32-bit words kept in fixed blocks: it grows one block at a time as it is pushed,
// never copies what it holds, and so never needs more than one block beyond its deepest use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gridloom::detail {

class BlockStack {
  public:
    bool empty() const noexcept { return size_ == 0; }

    std::uint32_t& top() noexcept {
        const std::size_t last = size_ - 1;
        return blocks_[last / block_words][last % block_words];
    }

    // Throws std::bad_alloc when a new block cannot be had; the stack is then unchanged.
    void push(std::uint32_t word) {
        if (size_ == blocks_.size() * block_words) {
            blocks_.reserve(blocks_.size() + 1);
            blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(block_words));
        }
        blocks_[size_ / block_words][size_ % block_words] = word;
        ++size_;
    }

    void pop() noexcept { --size_; }

  private:
    // 256 KiB a block.
    static constexpr std::size_t block_words = std::size_t{1} << 16;

    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace gridloom::detail
