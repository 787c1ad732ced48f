// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "application.h"
#include "dialogs.h"
#include "udocalc.h"
#include "widgets.h"

namespace {

// One click on the start button with the default puzzle; the closing box
// is answered at once.
void SearchRunFromClick(benchmark::State& state, bool fast, bool distinctOnly = false) {
  Form1->DistinctOnly->setChecked(distinctOnly);
  Form1->CheckBox1->setChecked(false);
  Form1->CheckBox2->setChecked(fast);
  int messages = 0;
  tavimo::ui::SetMessageHook([&](const QString&) { ++messages; });
  for (auto _ : state) {
    Form1->Button1->click();
    // Let the window paint what the run left, as it would after the box.
    QCoreApplication::processEvents();
  }
  tavimo::ui::SetMessageHook({});
  if (messages != static_cast<int>(state.iterations())) state.SkipWithError("no closing message");
  state.counters["trace_lines"] = Form1->Memo1->document()->blockCount() - 1;
}

void BM_SlowRun(benchmark::State& state) { SearchRunFromClick(state, false); }
void BM_FastRun(benchmark::State& state) { SearchRunFromClick(state, true); }

// The same with the solutions list showing one line per formula.
void BM_SlowRunDistinct(benchmark::State& state) { SearchRunFromClick(state, false, true); }
void BM_FastRunDistinct(benchmark::State& state) { SearchRunFromClick(state, true, true); }

BENCHMARK(BM_SlowRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SlowRunDistinct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastRunDistinct)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  tavimo::ui::CreateWindows();
  tavimo::ui::ShowMainWindow();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tavimo::ui::DestroyWindows();
  return 0;
}
