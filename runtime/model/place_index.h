// A copy of a list of fields (the field order, or the records of the fields area) as the
// placement of new occurrences reads it, in a tree that answers each of the placement's
// questions in logarithmic time: a group of thousands of occurrences is placed without walking
// the list once per occurrence.
#pragma once

#include <cstdint>
#include <vector>

namespace wdx {

class PlaceIndex {
 public:
  // What the placement reads from a list entry. key orders the entries of the group by row,
  // then column (order_key); entries outside the group carry kOutside. weight: the bytes a
  // record takes in the fields area.
  struct Entry {
    bool in_group = false;
    bool occurrence = false;  // an occurrence record of the group
    std::int64_t key = 0;
    std::uint32_t weight = 0;
    std::int16_t number = 0;
    bool operator==(const Entry&) const = default;
  };
  static constexpr std::int64_t kOutside = INT64_MAX;
  static std::int64_t order_key(std::int16_t row, std::int16_t column) {
    return (std::int64_t{row} << 16) + (std::int64_t{column} + 0x8000);
  }
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  void assign(const std::vector<Entry>& entries);
  void insert(std::uint32_t index, const Entry& entry);
  void clear();
  std::uint32_t size() const;
  std::uint64_t total_weight() const;
  // The entry at an index below size(), and the weights of the entries before an index.
  const Entry& at(std::uint32_t index) const;
  std::uint64_t weight_before(std::uint32_t index) const;
  // The index whose entries before weigh exactly this (size() at the total); kNone when the
  // weight falls inside an entry.
  std::uint32_t index_at_weight(std::uint64_t weight) const;

  // The first index at or after from whose entry is an occurrence of the group; kNone when none.
  std::uint32_t first_occurrence_from(std::uint32_t from) const;
  // The last index whose entry belongs to the group; kNone when none.
  std::uint32_t last_in_group() const;
  // The first index at or after from whose key is at least limit (an entry outside the group
  // always is); kNone when none.
  std::uint32_t first_key_at_least(std::uint32_t from, std::int64_t limit) const;

  bool operator==(const PlaceIndex&) const = default;

 private:
  // An implicit treap: a node's index is the count of entries before it in order.
  struct Node {
    Entry entry;
    std::int32_t left = -1, right = -1;
    std::uint32_t priority = 0, size = 1, occurrences = 0, in_group = 0;
    std::int64_t max_key = 0;
    std::uint64_t weight = 0;
    bool operator==(const Node&) const = default;
  };
  std::uint32_t size_of(std::int32_t node) const;
  void update(std::int32_t node);
  std::int32_t merge(std::int32_t a, std::int32_t b);
  void split(std::int32_t node, std::uint32_t count, std::int32_t& a, std::int32_t& b);
  std::int32_t make_node(const Entry& entry);
  template <typename Holds, typename Takes>
  std::uint32_t first_from(std::int32_t node, std::uint32_t from, const Holds& holds, const Takes& takes) const;

  std::vector<Node> nodes_;
  std::int32_t root_ = -1;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace wdx
