/*
 * Keeps a list in order as a randomized binary tree whose nodes sit in one vector and point to
 * each other by index, -1 meaning none. An entry's list index is not stored: each walk works it
 * out from the subtree sizes on its way down. Building and inserting go through split and merge,
 * which call update on every node whose child they set, from the bottom up. The queries then read
 * those subtree totals to pass over whole branches.
 */
#include "runtime/model/place_index.h"

#include <algorithm>

namespace wdx {

std::uint32_t PlaceIndex::size_of(std::int32_t node) const {
  return node < 0 ? 0 : nodes_[static_cast<std::size_t>(node)].size;
}

// Reads the children's totals without checking them, so both children must be up to date first;
// split and merge get this by updating after their recursive call returns.
void PlaceIndex::update(std::int32_t node) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  n.size = 1;
  n.occurrences = n.entry.occurrence ? 1 : 0;
  n.in_group = n.entry.in_group ? 1 : 0;
  // Starts from the entry's own key, not from 0, because order_key is negative for a negative row.
  n.max_key = n.entry.key;
  n.weight = n.entry.weight;
  for (const std::int32_t child : {n.left, n.right}) {
    if (child < 0) continue;
    const Node& c = nodes_[static_cast<std::size_t>(child)];
    n.size += c.size;
    n.occurrences += c.occurrences;
    n.in_group += c.in_group;
    n.max_key = std::max(n.max_key, c.max_key);
    n.weight += c.weight;
  }
}

// Every entry of a comes before every entry of b. The root with the higher priority stays on top,
// b on a tie, and the other tree is merged into its inner side, which keeps the list order.
std::int32_t PlaceIndex::merge(std::int32_t a, std::int32_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  if (nodes_[static_cast<std::size_t>(a)].priority > nodes_[static_cast<std::size_t>(b)].priority) {
    const std::int32_t right = merge(nodes_[static_cast<std::size_t>(a)].right, b);
    nodes_[static_cast<std::size_t>(a)].right = right;
    update(a);
    return a;
  }
  const std::int32_t left = merge(a, nodes_[static_cast<std::size_t>(b)].left);
  nodes_[static_cast<std::size_t>(b)].left = left;
  update(b);
  return b;
}

// a takes the first count entries of the subtree, b the rest.
void PlaceIndex::split(std::int32_t node, std::uint32_t count, std::int32_t& a, std::int32_t& b) {
  if (node < 0) {
    a = b = -1;
    return;
  }
  Node& n = nodes_[static_cast<std::size_t>(node)];
  const std::uint32_t before = size_of(n.left);
  // With 3 entries on the left, a count of 3 sends this node to b; a count of 5 sends it to a and
  // takes 5 - 3 - 1 = 1 more from the right.
  if (count <= before) {
    std::int32_t left_rest = -1;
    split(n.left, count, a, left_rest);
    nodes_[static_cast<std::size_t>(node)].left = left_rest;
    update(node);
    b = node;
  } else {
    std::int32_t right_first = -1;
    split(n.right, count - before - 1, right_first, b);
    nodes_[static_cast<std::size_t>(node)].right = right_first;
    update(node);
    a = node;
  }
}

std::int32_t PlaceIndex::make_node(const Entry& entry) {
  // xorshift: the same list always gives the same tree.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  Node node;
  node.entry = entry;
  node.priority = seed_;
  // May move the vector's storage, so no Node reference may be held across a call.
  nodes_.push_back(node);
  const auto at = static_cast<std::int32_t>(nodes_.size() - 1);
  update(at);
  return at;
}

void PlaceIndex::clear() {
  nodes_.clear();
  root_ = -1;
  // Must not be 0: xorshift would stay at 0, and equal priorities would turn the tree into a
  // chain.
  seed_ = 0x9E3779B9u;
}

void PlaceIndex::assign(const std::vector<Entry>& entries) {
  clear();
  nodes_.reserve(entries.size());
  for (const Entry& entry : entries) root_ = merge(root_, make_node(entry));
}

// The new entry gets this index and later ones move up by one; an index past the end appends.
void PlaceIndex::insert(std::uint32_t index, const Entry& entry) {
  std::int32_t a = -1, b = -1;
  split(root_, std::min(index, size()), a, b);
  root_ = merge(merge(a, make_node(entry)), b);
}

std::uint32_t PlaceIndex::size() const { return size_of(root_); }

std::uint64_t PlaceIndex::total_weight() const { return root_ < 0 ? 0 : nodes_[static_cast<std::size_t>(root_)].weight; }

// The walk has no test for a missing child, so index must be below size().
const PlaceIndex::Entry& PlaceIndex::at(std::uint32_t index) const {
  std::int32_t node = root_;
  for (;;) {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const std::uint32_t before = size_of(n.left);
    if (index == before) return n.entry;
    if (index < before) {
      node = n.left;
    } else {
      index -= before + 1;
      node = n.right;
    }
  }
}

std::uint64_t PlaceIndex::weight_before(std::uint32_t index) const {
  std::uint64_t weight = 0;
  for (std::int32_t node = root_; node >= 0;) {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const std::uint32_t before = size_of(n.left);
    // At equality the node itself is not before index, so its weight stays out. For weights 10,
    // 20, 30, index 2 gives 30.
    if (index <= before) {
      node = n.left;
    } else {
      if (n.left >= 0) weight += nodes_[static_cast<std::size_t>(n.left)].weight;
      weight += n.entry.weight;
      index -= before + 1;
      node = n.right;
    }
  }
  return weight;
}

// For weights 10, 20, 30: 30 gives 2, 60 gives 3 and 15 gives kNone.
std::uint32_t PlaceIndex::index_at_weight(std::uint64_t weight) const {
  std::uint32_t base = 0;
  for (std::int32_t node = root_; node >= 0;) {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const std::uint64_t left = n.left >= 0 ? nodes_[static_cast<std::size_t>(n.left)].weight : 0;
    if (weight < left) {
      node = n.left;
      continue;
    }
    if (weight == left) return base + size_of(n.left);
    weight -= left;
    // The remainder is above 0 here, so it falls inside this entry.
    if (weight < n.entry.weight) return kNone;
    weight -= n.entry.weight;
    base += size_of(n.left) + 1;
    node = n.right;
  }
  return weight == 0 ? base : kNone;
}

// The first index at or after from (within the subtree) of an entry that takes; holds tells
// whether a subtree can hold one.
template <typename Holds, typename Takes>
std::uint32_t PlaceIndex::first_from(std::int32_t node, std::uint32_t from, const Holds& holds,
                                          const Takes& takes) const {
  if (node < 0) return kNone;
  const Node& n = nodes_[static_cast<std::size_t>(node)];
  // from counts within this subtree. holds may be true only for entries before from, so the search
  // can still come back empty.
  if (from >= n.size || !holds(n)) return kNone;
  const std::uint32_t before = size_of(n.left);
  if (from < before) {
    const std::uint32_t found = first_from(n.left, from, holds, takes);
    if (found != kNone) return found;
  }
  if (from <= before && takes(n.entry)) return before;
  // Rebased to the right subtree: with before 3, from 5 becomes 1, and a find at 2 there is 3 + 1
  // + 2 = 6.
  const std::uint32_t found = first_from(n.right, from > before ? from - before - 1 : 0, holds, takes);
  return found == kNone ? kNone : before + 1 + found;
}

std::uint32_t PlaceIndex::first_occurrence_from(std::uint32_t from) const {
  return first_from(
      root_, from, [](const Node& n) { return n.occurrences != 0; }, [](const Entry& e) { return e.occurrence; });
}

// Gives the first match in list order and does not need the keys to be sorted.
std::uint32_t PlaceIndex::first_key_at_least(std::uint32_t from, std::int64_t limit) const {
  return first_from(
      root_, from, [limit](const Node& n) { return n.max_key >= limit; },
      [limit](const Entry& e) { return e.key >= limit; });
}

std::uint32_t PlaceIndex::last_in_group() const {
  std::uint32_t base = 0;
  std::uint32_t found = kNone;
  for (std::int32_t node = root_; node >= 0;) {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    if (n.in_group == 0) break;
    const std::uint32_t before = size_of(n.left);
    // The right side holds the later entries, so it is tried first, then the node, then the left.
    if (n.right >= 0 && nodes_[static_cast<std::size_t>(n.right)].in_group != 0) {
      base += before + 1;
      node = n.right;
    } else if (n.entry.in_group) {
      found = base + before;
      break;
    } else {
      node = n.left;
    }
  }
  return found;
}

}  // namespace wdx
