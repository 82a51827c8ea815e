#include "platform/pieces.h"

namespace plat {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<Piece> SplitAt(std::string_view text, bool (*isSeparator)(char), Quotes quotes) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    if (i == text.size()) break;
    Piece piece;
    piece.begin = i;
    bool quoted = false;
    for (; i < text.size() && (quoted || !isSeparator(text[i])); ++i) {
      if (quotes == Quotes::kGrouping && text[i] == '"')
        quoted = !quoted;
      else
        piece.text += text[i];
    }
    piece.end = i;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace plat
