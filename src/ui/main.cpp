#include "application.h"
#include "widgets.h"

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  tavimo::ui::CreateWindows();
  tavimo::ui::ShowMainWindow();
  const int status = app.exec();
  tavimo::ui::DestroyWindows();
  return status;
}
