#pragma once
// A read-only multi-line text box whose lines are Windows-1252 texts (the launcher's log).
#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <vector>

class TMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);

  // The lines as held, byte for byte; the box shows them converted for display.
  const std::vector<std::string>& Lines() const { return lines_; }
  void Add(std::string_view line);
  void Clear();

 private:
  std::vector<std::string> lines_;
};
