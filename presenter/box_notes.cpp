/*
 * Joins the notes of two text boxes into one caption, k's first, and hides the label when both are
 * empty.
 */
#include "presenter/presenter.h"

#include <utility>

#include "presenter/panel_drawing.h"

namespace presenter {

using namespace plot;

void noteChange(form1::Form1& form) {
    std::string notes;
    for (const auto& [prefix, note] :
         {std::pair{"k: ", &form.Text1.note()}, std::pair{"b: ", &form.Text2.note()}}) {
        if (note->empty()) continue;
        // With only b noted, no blank line precedes it.
        if (!notes.empty()) notes += '\n';
        notes += prefix;
        notes += *note;
    }
    form.Notes.setCaption(notes);
    form.Notes.setVisible(!notes.empty());
}

}  // namespace presenter
