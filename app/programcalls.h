// Every table of calls up of the libraries at and below app, taken together: what the program
// object keeps of them when it is built and puts back, the highest library first, when it ends,
// so that no call the program's modules installed outlives them.
#pragma once

#include "app/upcalls.h"
#include "attrdialogs/upcalls.h"
#include "dialogs/upcalls.h"
#include "document/upcalls.h"
#include "foundation/upcalls.h"
#include "framework/upcalls.h"
#include "ole/upcalls.h"
#include "printing/upcalls.h"
#include "textengine/upcalls.h"
#include "translate/upcalls.h"

namespace app {

// The tables, lowest library first.
struct ProgramCalls {
  foundation::Upcalls foundation;
  document::DocumentUpcalls document;
  textengine::TextEngineUpcalls textEngine;
  printing::PrintingUpcalls printing;
  translate::TranslateUpcalls translate;
  ole::OleUpcalls ole;
  framework::FrameworkUpcalls framework;
  dialogs::DialogUpcalls dialogs;
  attrdialogs::AttrDialogUpcalls attrDialogs;
  AppUpcalls app;
};

// The tables in force.
ProgramCalls GetProgramCalls();
// Installs every table, the highest library first (a null member takes its default), and gives
// the tables before.
ProgramCalls SetProgramCalls(const ProgramCalls& calls);

}  // namespace app
