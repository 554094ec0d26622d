#include "app/handlers.h"

#include <memory>
#include <optional>

#include "app/picture_menu.h"
#include "app/sound_commands.h"
#include "form1/form1_layout.h"
#include "form1/icon.h"
#include "presenter/presenter.h"
#ifdef __linux__
#include "runtime/linux/startup.h"
#endif

namespace app {

void command1Click(form1::Form1& form) {
    form.Label2.setVisible(false);
    form.Label3.setVisible(true);
    form.Label4.setVisible(true);
    form.Text1.setVisible(true);
    form.Text2.setVisible(true);
}

void text2Change(form1::Form1& form) {
    form.Command2.setVisible(true);
}

namespace {

SheetText printedText(const form1::Form1& form, const presenter::PanelState& panel) {
    SheetText text;
    for (const plot::KeptLine& line : panel.lines) text.equations.push_back(line.equation);
    if (form.ValuesTable.visible()) text.table = form.ValuesTable.contents();
    return text;
}

// «Прослушать график», Ctrl+L and Space on the panel: the lines shown, or
// silence when they play already.
void listen(form1::Form1& form, const presenter::PanelState& panel) {
    if (soundPlaying()) {
        stopSound();
        return;
    }
    if (const std::optional<plot::Pcm> sound = presenter::panelSound(panel))
        playSound(form.form.window(), sound->samples, plot::Pcm::kSampleRate, SoundUse::Asked);
}

void wireHandlers(runtime::Form& window) {
    // The handlers share one view of the controls; the form's controls keep
    // it alive through their handlers.
    const auto form = std::make_shared<form1::Form1>(window);
    const auto panel = std::make_shared<presenter::PanelState>();
    form->Command1.onClick([form] { command1Click(*form); });
    form->Text2.onChange([form] { text2Change(*form); });
    form->Text1.onNoteChange([form] { presenter::noteChange(*form); });
    form->Text2.onNoteChange([form] { presenter::noteChange(*form); });
    form->Command2.onClick([form, panel] { presenter::command2Click(*form, *panel); });
    // Space on the panel plays the line, and stops it; each step of the point
    // sounds its tone beside what the screen reader says.
    form->Picture1.onKey([form, panel](runtime::BoxKey key, bool shift) {
        if (key == runtime::BoxKey::Space) {
            if (!panel->graph) return false;
            listen(*form, *panel);
            return true;
        }
        const bool walked = presenter::walkKey(*form, *panel, key, shift);
        if (const std::optional<plot::Pcm> tone = walked ? presenter::pointSound(*panel) : std::nullopt)
            playSound(form->form.window(), tone->samples, plot::Pcm::kSampleRate, SoundUse::Tone);
        return walked;
    });
    form->Picture1.onPointer([form, panel](runtime::PointerAction action, double x, double y) {
        presenter::pointerAction(*form, *panel, action, x, y);
    });
    form->Picture1.setCommands([form, panel](const runtime::PictureBox& box, QWidget* widget) {
        return std::make_unique<PictureMenu>(
            box, widget,
            PictureMenu::Handlers{
                .gridToggled = [form, panel](bool on) { presenter::gridClick(*form, *panel, on); },
                .tableToggled = [form, panel](bool on) { presenter::tableClick(*form, *panel, on); },
                .contrastToggled = [form, panel](bool on) { presenter::contrastClick(*form, *panel, on); },
                .compareToggled = [form, panel](bool on) { presenter::compareClick(*form, *panel, on); },
                .cleared = [form, panel] { presenter::clearClick(*form, *panel); },
                // A point the mouse merely points at, as when it opened the
                // menu, is not printed; one a click or the keys held is.
                .sheet =
                    [form, panel] {
                        presenter::pointerAction(*form, *panel, runtime::PointerAction::Leave, 0, 0);
                        return printedText(*form, *panel);
                    },
                .fitToWindow = [form] { form->form.zoomToFit(); },
                .listen = [form, panel] { listen(*form, *panel); },
            });
    });
}

runtime::Program lineplot() {
    runtime::Program program{
        .desktopFileName = LINEPLOT_APP_ID,
        .fontFamily = "Liberation Sans",
        .okText = "ОК",
        .textTooLongNote = "Текст слишком длинный: не больше 1 000 000 знаков.",
        .windowIcon = form1::windowIcon,
    };
#ifdef __linux__
    // On other systems both hooks keep Program's defaults.
    program.prepareFonts = runtime::linux_startup::loadFontconfig;
    program.populatePages = runtime::linux_startup::populatePages;
#endif
    return program;
}

}  // namespace

const runtime::Project& project() {
    // Built once, on the first call. The variable hides the function of the same name even in its
    // own initializer, hence app::lineplot().
    static const runtime::Project lineplot{form1::form1Layout(), wireHandlers, app::lineplot()};
    return lineplot;
}

}  // namespace app
