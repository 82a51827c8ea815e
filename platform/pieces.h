#pragma once
// The one tokenizer of Windows names and command lines: the pieces of a text between runs
// of separators (backslashes and slashes in a name, blanks and tabs in a command line).
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Piece {
  std::string text;       // the piece, without the quotes of a quoted stretch
  std::size_t begin = 0;  // where it starts in the source text
  std::size_t end = 0;    // one past where it ends there
};

enum class Quotes {
  kPlain,     // a double quote is a character like any other
  kGrouping,  // a stretch in double quotes belongs to its piece whole; its quotes are dropped
};

bool IsPathSeparator(char c);
bool IsBlank(char c);

// The pieces of `text`; runs of separators between them leave no empty pieces (a quoted
// empty stretch is a piece with an empty text).
std::vector<Piece> SplitAt(std::string_view text, bool (*isSeparator)(char), Quotes quotes = Quotes::kPlain);

}  // namespace plat
