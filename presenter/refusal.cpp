#include "presenter/presenter.h"

#include "presenter/panel_drawing.h"
#include "runtime/form.h"

namespace presenter {

using namespace plot;

// The box and the panel say what is wrong already while the message is read.
void showRefusal(form1::Form1& form, PanelState& panel, const GraphResult& refusal) {
    runtime::TextBox& faulty = refusal.faultyBox == EntryBox::k ? form.Text1 : form.Text2;
    faulty.setNote(refusal.message);
    form.Picture1.setFaded(true);
    panel.description = earlierGraphDescription(panel.description);
    form.Picture1.setDescription(describedWithPaper(panel));
    runtime::messageBox(form.form, refusal.message);
}

}  // namespace presenter
