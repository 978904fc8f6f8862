#include "shell/screen_texts.h"

#include "shell/windows.h"

namespace tribolex::shell {

std::vector<std::string> F_TEXTOS(store::Area& texto, std::string_view code, int skip, int count) {
  std::vector<std::string> lines;
  texto.SetOrder(1);
  if (!texto.Seek(code)) return lines;
  if (skip > 0) texto.Skip(skip);
  for (; !texto.Eof() && static_cast<int>(lines.size()) < count; texto.Skip()) {
    lines.push_back(texto.Get().GetText("TEXTO"));
  }
  return lines;
}

bool F_PANTA(Screen& s, store::Area& texto, std::string_view code) {
  std::vector<std::string> lines = F_TEXTOS(texto, code, 0, 18);
  std::string title = lines.empty() ? std::string() : lines.front();
  title.erase(title.find_last_not_of(' ') + 1);
  const size_t first = title.find_first_not_of(' ');
  title.erase(0, first == std::string::npos ? title.size() : first);
  if (!title.empty()) F_CENTRA(s, 3, 1, 78, " " + title + " ");
  for (int row = 5; row <= 21; ++row) {
    const size_t i = static_cast<size_t>(row - 4);
    std::string line = i < lines.size() ? lines[i] : std::string();
    line.resize(78, ' ');
    s.Say(row, 1, line);
  }
  s.ClearMessage();
  return true;
}

}  // namespace tribolex::shell
