#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace longcalc {

// A row of a data-driven test. Its name is the test's name and what a failure report prints for
// the row.
struct NamedRow {
  const char* name;

  friend std::ostream& operator<<(std::ostream& os, const NamedRow& row) { return os << row.name; }
};

// Names each instantiated test after its row: pass as INSTANTIATE_TEST_SUITE_P's last argument.
struct RowNamer {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};
inline constexpr RowNamer RowName;

}  // namespace longcalc
