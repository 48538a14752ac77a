// The temperature/humidity page's "Excel" button meets the exporter here. Kept apart from the
// export itself: the page's record list widget and the export's plain record list share a name.
#include "widgets/record_exporter.h"
#include "pages/humidity_page.h"

namespace tarnwick {

RecordExporter* RecordExporter::AttachTo(HumidityPage& page) {
  auto* exporter = new RecordExporter(page.Records()->Model(), &page);
  connect(&page, &HumidityPage::excelRequested, exporter, &RecordExporter::Export);
  return exporter;
}

}  // namespace tarnwick
