// The walk of the registers' period summaries.
#include "reports/registers/common/Resumos.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"

namespace RegistersCommon {

String FiltroPeriodo(TDateTime inicio, TDateTime fim) {
  return "DataLctoFis >= " + Nutil::ValorParaFiltro(Variant(inicio), ftDate) +
         " and DataLctoFis <= " + Nutil::ValorParaFiltro(Variant(fim), ftDate);
}

// Zero gives 0, and the length of the code does not matter: 5102 goes 510, 51, 5, and 1102001 ends
// at 1.
int ClasseCFOP(int codigo) {
  if (codigo < 0) codigo = -codigo;
  while (codigo >= 10) codigo /= 10;
  return codigo;
}

void PercorrerPorChave(TnClientDataSet& cursor, const std::vector<String>& chaves, const std::vector<String>& valores,
                       const FimChave& fim) {
  std::vector<TField*> k, v;
  // Looked up once; each TField then reads whatever row the cursor is on.
  for (const String& n : chaves) k.push_back(cursor.FieldByName(n));
  for (const String& n : valores) v.push_back(cursor.FieldByName(n));
  auto chaveAtual = [&] {
    std::vector<Variant> c;
    c.reserve(k.size());
    for (TField* f : k) c.push_back(f->AsVariant());
    return c;
  };
  auto iguais = [](const std::vector<Variant>& a, const std::vector<Variant>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  };
  std::vector<double> somas(v.size(), 0.0);
  cursor.First();
  while (!cursor.Eof()) {
    const std::vector<Variant> atual = chaveAtual();
    for (size_t i = 0; i < v.size(); ++i) somas[i] += v[i]->AsFloat();
    // Seeing the next key means leaving this row, so its place is kept for the way back.
    const int64_t marca = cursor.Bookmark();
    cursor.Next();
    std::vector<Variant> proxima;
    if (!cursor.Eof()) proxima = chaveAtual();
    // Rows keyed SP, SP, RJ with 10, 5, 7 call fim twice: 15 with RJ next, then 7 with an empty
    // key.
    if (proxima.empty() || !iguais(atual, proxima)) {
      cursor.GotoBookmark(marca);
      fim(somas, proxima);
      std::fill(somas.begin(), somas.end(), 0.0);
      // fim may have moved the cursor, so the walk resumes from the marked row.
      cursor.GotoBookmark(marca);
      cursor.Next();
    }
  }
}

}  // namespace RegistersCommon
