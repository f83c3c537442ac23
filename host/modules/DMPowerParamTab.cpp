/*
 * Takes an export from a process-wide destination to a finished file. The destination has to be
 * set before the form is created, because the form copies it once in its constructor. ShowModal
 * then lets the module write its records and notes the result, which stays unchanged when an
 * export fails.
 */
#include "host/modules/DMPowerParamTab.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
String gDestino;
Exportacao::Resultado gUltima;
}  // namespace

namespace Exportacao {
void DefinirDestino(const String& arquivo) { gDestino = arquivo; }
String Destino() { return gDestino; }
Resultado UltimaExportacao() { return gUltima; }
void Limpar() {
  gDestino.clear();
  gUltima = Resultado();
}
}  // namespace Exportacao

TnFrmExportacao::TnFrmExportacao(TnDMPowerParamTab* modulo) : FileName(Exportacao::Destino()), FModulo(modulo) {}

int TnFrmExportacao::ShowModal() {
  namespace fs = std::filesystem;
  if (Trim(FileName).empty()) throw Exception("Exportação: nenhum arquivo de destino foi informado.");
  const fs::path alvo(FileName);
  fs::path pasta = alvo.parent_path();
  if (pasta.empty()) pasta = ".";
  // Same directory as the target, so the rename stays within one file system and replaces the file
  // in one step.
  String modelo = (pasta / ("." + alvo.filename().string() + ".XXXXXX")).string();
  std::vector<char> buf(modelo.begin(), modelo.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) throw Exception("Exportação: não foi possível escrever em " + pasta.string());
  // umask can only be read by setting it, so the old value goes straight back; 022 turns 0666 into
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  const String temp = buf.data();
  int registros = 0;
  try {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    registros = FModulo->ExportarPadrao(out);
    out.close();
    if (!out) throw Exception("Exportação: não foi possível gravar " + FileName);
    fs::rename(temp, alvo);
  } catch (...) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
  gUltima = {FileName, registros};
  return mrOk;
}

TnDMPowerParamTab::~TnDMPowerParamTab() = default;

TnFrmExportacao* TnDMPowerParamTab::CriarForm() {
  FForm = std::make_unique<TnFrmExportacao>(this);
  return FForm.get();
}
