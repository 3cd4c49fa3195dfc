#include "app/programcalls.h"

namespace app {

ProgramCalls GetProgramCalls() {
  return {foundation::GetUpcalls(),
          document::GetDocumentUpcalls(),
          textengine::GetTextEngineUpcalls(),
          printing::GetPrintingUpcalls(),
          translate::GetTranslateUpcalls(),
          ole::GetOleUpcalls(),
          framework::GetFrameworkUpcalls(),
          dialogs::GetDialogUpcalls(),
          attrdialogs::GetAttrDialogUpcalls(),
          GetAppUpcalls()};
}

ProgramCalls SetProgramCalls(const ProgramCalls& calls) {
  ProgramCalls before;
  before.app = SetAppUpcalls(calls.app);
  before.attrDialogs = attrdialogs::SetAttrDialogUpcalls(calls.attrDialogs);
  before.dialogs = dialogs::SetDialogUpcalls(calls.dialogs);
  before.framework = framework::SetFrameworkUpcalls(calls.framework);
  before.ole = ole::SetOleUpcalls(calls.ole);
  before.translate = translate::SetTranslateUpcalls(calls.translate);
  before.printing = printing::SetPrintingUpcalls(calls.printing);
  before.textEngine = textengine::SetTextEngineUpcalls(calls.textEngine);
  before.document = document::SetDocumentUpcalls(calls.document);
  before.foundation = foundation::SetUpcalls(calls.foundation);
  return before;
}

}  // namespace app
