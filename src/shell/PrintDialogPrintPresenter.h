#pragma once
// The model's printing through the print dialog: the picture fitted and centred on the page.

#include "OutputActions.h"

#include <functional>

class QPrinter;

// Shows the print dialog for the printer and says whether to print.
using PrintDialogRunner = std::function<bool(QPrinter& printer)>;

// `runner` replaces the print dialog (tests print into a PDF file); none: QPrintDialog.
OutputActions::PrintPresenter printDialogPrintPresenter(PrintDialogRunner runner = {});
