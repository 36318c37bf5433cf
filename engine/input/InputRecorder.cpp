#include "engine/input/InputRecorder.h"

#include "engine/core/FileWrite.h"
#include "engine/input/InputStep.h"
#include "engine/input/InputSystem.h"

#include <sstream>
#include <vector>

namespace engine {

struct InputRecorder::Tape {
    std::vector<InputStep> steps;
    std::vector<double> frames;
};

InputRecorder::InputRecorder() : tape_(std::make_shared<Tape>()) {}

void InputRecorder::Listen(InputSystem& input) {
    // The listener shares the tape, so neither the recorder nor the world has to go first.
    input.SetStepObserver([tape = tape_](const InputStep& step) { tape->steps.push_back(step); });
}

void InputRecorder::Frame(double dtSeconds) {
    tape_->frames.push_back(dtSeconds);
}

Json InputRecorder::Script() const {
    Json steps = Json::array();
    for (const InputStep& step : tape_->steps) steps.push_back(step.ToJson());
    return Json{{"steps", std::move(steps)}, {"frames", tape_->frames}};
}

bool InputRecorder::Save(const std::filesystem::path& path, std::string& error) const {
    // One step a line: a recording reads, and diffs, as a script written by hand does.
    std::ostringstream out;
    out << "{\"steps\": [";
    const Json script = Script();
    const Json& steps = script["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) out << (i ? ",\n  " : "\n  ") << steps[i].dump();
    out << "\n],\n\"frames\": " << script["frames"].dump() << "}\n";
    return WriteFileAtomically(path, out.str(), error);
}

}  // namespace engine
