// Reading the in-memory screen back as text. A file of its own, so that only tests link it and
// the programs carry no string code.

#include "common/console_testing.h"

#include "common/screen_model.h"

std::string memoryScreenRow(int row) {
  const ScreenModel& model = memoryScreenModel();
  std::string cells;
  if (row < 0 || row >= model.rows()) return cells;
  for (int column = 0; column < model.columns(); ++column)
    cells += static_cast<char>(model.cell(column, row));
  cells.erase(cells.find_last_not_of(static_cast<char>(ScreenModel::Blank)) + 1);
  return cells;
}
