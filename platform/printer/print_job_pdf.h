#pragma once
// The PDF of one print job: its byte stream laid out and drawn (with cairo,
// in pdf_document.cpp). Apart, so the printer needs no cairo header.
#include <string>
#include <string_view>

namespace platform::printer {

std::string PdfOfPrintJob(std::string_view bytes);

}  // namespace platform::printer
