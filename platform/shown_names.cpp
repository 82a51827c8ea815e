#include "platform/shown_names.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/cp1252.h"
#include "platform/pieces.h"

namespace plat {

// Every shown name as a path of components from its drive's node. A host name that holds a
// backslash shows as several components; only the last of them carries the host path.
struct ShownTrie {
  struct Node {
    std::unordered_map<std::string, int> exact;
    std::unordered_map<std::string, int> folded;  // by Windows' upper case: the newest name's
    std::size_t longestKey = 0;
    std::string host;  // empty: no shown name ends here
  };
  struct Drive {
    std::string root;
    int node;
  };
  std::vector<Node> nodes;
  std::unordered_map<char, Drive> drives;
};

namespace {

// Enough for every folder a program shows (its own, its current one) many times over.
constexpr std::size_t kRemembered = 32;

std::string Folded(std::string_view w1252) {
  std::string key(w1252);
  for (char& c : key) c = cp1252::UpperForNames(c);
  return key;
}

struct Shown {
  char drive;
  std::string root;
  std::vector<std::string> hostComponents;
  bool operator==(const Shown&) const = default;
};

using Trie = ShownTrie;

int Add(Trie& trie, int parent, const std::string& component) {
  if (const auto it = trie.nodes[parent].exact.find(component); it != trie.nodes[parent].exact.end()) return it->second;
  const int child = static_cast<int>(trie.nodes.size());
  trie.nodes.emplace_back();
  Trie::Node& node = trie.nodes[parent];
  node.exact.emplace(component, child);
  node.folded.emplace(Folded(component), child);  // an older twin in another case keeps its own
  node.longestKey = std::max(node.longestKey, component.size());
  return child;
}

// Newest first, so that where two shown names meet the newer one wins.
std::shared_ptr<const ShownTrie> Build(const std::deque<Shown>& shown) {
  auto trie = std::make_shared<ShownTrie>();
  for (const Shown& s : shown) {
    auto [drive, added] = trie->drives.try_emplace(s.drive, Trie::Drive{s.root, 0});
    if (added) {
      drive->second.node = static_cast<int>(trie->nodes.size());
      trie->nodes.emplace_back();
    } else if (drive->second.root != s.root) {
      continue;  // shown while the drive had another folder
    }
    int node = drive->second.node;
    std::string host = s.root;
    for (const std::string& component : s.hostComponents) {
      if (host.back() != '/') host += '/';
      host += component;
      const std::vector<Piece> pieces = SplitAt(cp1252::FromUtf8(component), IsPathSeparator);
      if (pieces.empty()) break;  // a name of backslashes only: nothing could name it apart
      for (const Piece& piece : pieces) node = Add(*trie, node, piece.text);
      if (trie->nodes[node].host.empty()) trie->nodes[node].host = host;
    }
  }
  return trie;
}

std::mutex g_mutex;
std::deque<Shown>& Remembered() {
  static auto* shown = new std::deque<Shown>;  // never destroyed: names may be shown during exit
  return *shown;
}
std::shared_ptr<const ShownTrie>& Current() {
  static auto* trie = new std::shared_ptr<const ShownTrie>;
  return *trie;
}

}  // namespace

void RememberShown(char drive, std::string_view root, const std::vector<std::string_view>& hostComponents) {
  Shown shown{drive, std::string(root), {hostComponents.begin(), hostComponents.end()}};
  const std::lock_guard<std::mutex> lock(g_mutex);
  std::deque<Shown>& remembered = Remembered();
  if (!remembered.empty() && remembered.front() == shown) return;
  std::erase(remembered, shown);
  remembered.push_front(std::move(shown));
  if (remembered.size() > kRemembered) remembered.pop_back();
  Current() = Build(remembered);
}

ShownRoute::ShownRoute(char drive, std::string_view root) {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    trie_ = Current();
  }
  if (!trie_) return;
  const auto it = trie_->drives.find(drive);
  if (it != trie_->drives.end() && it->second.root == root) node_ = it->second.node;
}

ShownRoute::~ShownRoute() = default;

int ShownRoute::Child(std::string_view component) const {
  if (node_ < 0) return -1;
  const ShownTrie::Node& node = trie_->nodes[static_cast<std::size_t>(node_)];
  if (component.size() > node.longestKey) return -1;  // bounds the work for a long component
  if (const auto it = node.exact.find(std::string(component)); it != node.exact.end()) return it->second;
  const auto it = node.folded.find(Folded(component));
  return it != node.folded.end() ? it->second : -1;
}

bool ShownRoute::Enter(std::string_view component) {
  node_ = Child(component);
  return node_ >= 0;
}

const std::string* ShownRoute::Host() const {
  if (node_ < 0) return nullptr;
  const std::string& host = trie_->nodes[static_cast<std::size_t>(node_)].host;
  return host.empty() ? nullptr : &host;
}

const std::string* ShownRoute::HostAfter(std::string_view component) const {
  const int child = Child(component);
  if (child < 0) return nullptr;
  const std::string& host = trie_->nodes[static_cast<std::size_t>(child)].host;
  return host.empty() ? nullptr : &host;
}

}  // namespace plat
