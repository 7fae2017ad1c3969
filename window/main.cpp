#include <QApplication>

#include "form1.h"
#include "start_up.h"

int main(int argc, char* argv[]) {
  longcalc::UseWholeScaleFactors();
  QApplication application(argc, argv);
  longcalc::TForm1 form1;
  longcalc::ShowAtStoredPlace(form1);
  return application.exec();
}
