// The PDF markup layout: the bytes as markup laid out on pages and saved.
#include "FuzzSupport.h"

#include "PdfDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PdfDocument document;
    document.SetMargins(10, 10);
    document.AddPage();
    document.WriteXml(fuzz::DecodedText(data, size));
    document.SaveAsFile(fuzz::Folder() + "/markup.pdf");
    return 0;
}
