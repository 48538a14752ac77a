// The temperature/humidity page's "Excel" button meets the exporter here. Kept apart from the
// export itself: the page's record list widget and the export's plain record list share a name.
#include "export/widgets/record_exporter.h"
#include "pages/widgets/dialg_humidity.h"

namespace tarnwick {

RecordExporter* RecordExporter::AttachTo(CDialg_Humidity& page) {
  auto* exporter = new RecordExporter(page.Records()->Model(), &page);
  connect(&page, &CDialg_Humidity::excelRequested, exporter, &RecordExporter::Export);
  return exporter;
}

}  // namespace tarnwick
