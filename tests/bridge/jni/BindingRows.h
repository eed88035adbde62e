#pragma once

// One operation of a bridge as a row: what the host is scripted to answer,
// what it must receive, what the library gets back and which lines it logs,
// found and not found. BindingRowsTest runs every bridge's rows the same way.

#include <functional>
#include <string>
#include <vector>

#include "JvmFixture.h"

namespace jvmtest {

struct BindingRow {
    const char* method;                 // host method
    std::function<std::string()> call;  // the operation, result as text
    std::string scripted;               // what the host answers ("" for none)
    std::vector<JText> args;            // what the host receives
    std::string result;
    std::string successLine;  // "" for none
    std::string failResult;
    std::string failLine = std::string();  // default "Failed to call <method> method"
};

std::vector<BindingRow> qlBindingRows();
std::vector<BindingRow> vantorBindingRows();

}  // namespace jvmtest
