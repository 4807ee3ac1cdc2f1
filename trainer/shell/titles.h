#pragma once
// The title screens' texts, each written at column 15.
#include <string>

const std::string& TitleBanner();
const std::string& StartVersionLine();
const std::string& EndVersionLine();
// 53 columns framed by "★".
const std::string& TitleClosingLine();
