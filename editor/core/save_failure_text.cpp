// The failed-save message, apart from the window that shows it, so that each
// outcome of a save has its own tested text.
#include "save_failure_text.h"

std::string save_failure_text(const char* path, const qkf_saving::SaveFailure& failure) {
    // A save written in place that failed part way has changed the file: the
    // user must not be told otherwise.
    const char* outcome = failure.previousKept
                              ? "Any file that was there before is unchanged."
                              : "The file was being rewritten in place and may now be "
                                "incomplete: save the font again, or under another name.";
    return "The font could not be saved to \"" + std::string(path) +
           "\": " + qkf_saving::describe(failure) + ". " + outcome;
}
