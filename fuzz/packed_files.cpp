// "DM8" packed data files read from memory and "HC7" script files read from disk.
#include <limits>

#include "core/files/packed_file.h"
#include "core/files/script_file.h"
#include "fuzz/fuzz_target.h"

QUENDA_FUZZ_TARGET(packed_files) {
  // The same bytes go to both formats. The packed readers take them from memory and their results
  // are not checked, so LoadPackedStream runs even on an image whose parameters could not be read.
  const std::string image = quenda::fuzz::Text(data, size);
  std::vector<std::string> lines;
  std::string main;
  quenda::ReadPackedStreamParams(image, lines);
  quenda::LoadPackedStream(image, main, lines);

  const std::string path = quenda::fuzz::ScratchFile("script.hc7", image);
  std::string name, script;
  int version = 0;
  // The script is loaded only after its header reads well, under the name that header gave and
  // with the lowest int as the third argument.
  if (quenda::ReadScriptFileHeader(path, name, version))
    quenda::LoadScriptFile(path, name, std::numeric_limits<int>::min(), script);
  return 0;
}

QUENDA_FUZZ_SEEDS(packed_files) {
  using quenda::fuzz::ReadFile;
  using quenda::fuzz::ScratchFile;
  const std::string script = ScratchFile("seed.hc7", "");
  quenda::SaveScriptFile(script, "UpgradeCompany", 905, "update a_options set v = 1 where k = 'x';\r\n");
  // Copied before the next save, because both scripts are written to the same path. The second has
  // a non-ASCII name, a negative number and an empty body.
  const std::string hc7 = ReadFile(script);
  quenda::SaveScriptFile(script, "ترقية", -3, "");
  const std::string hc7_arabic = ReadFile(script);
  return {{"dm8-layout", quenda::SavePackedStream("<grid><col name=\"a\"/></grid>", {"Acc_TreeFile", "version=3"})},
          {"dm8-empty", quenda::SavePackedStream("", {})},
          {"dm8-repeated", quenda::SavePackedStream(std::string(3000, 'q'), {"x"})},
          {"hc7-script", hc7},
          {"hc7-arabic-name", hc7_arabic}};
}
