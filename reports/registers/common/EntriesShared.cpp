// Steps over the entries provider's cursor that both entries registers take the same way.
#include "reports/registers/common/EntriesShared.h"

#include <map>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"

namespace RegistersCommon {

void AgruparLinhasST(TnClientDataSet& e) {
  constexpr int kST = 13;
  const String ordem = e.GetIndexFieldNames();
  TField* chave = e.FieldByName("CHAVELCTO");
  TField* base = e.FieldByName("BASEIMPOSTO");
  TField* valor = e.FieldByName("VALORIMPOSTO");
  TField* isentas = e.FieldByName("ISENTASIMPOSTO");
  TField* outras = e.FieldByName("OUTRASIMPOSTO");
  e.SetIndexFieldNames("TIPOIMPOSTO;CHAVELCTO");
  e.SetRange({kST}, {kST});
  struct Soma {
    double B = 0, V = 0, I = 0, O = 0;
    int Linhas = 0;
  };
  std::map<double, Soma> somas;
  for (e.First(); !e.Eof(); e.Next()) {
    Soma& s = somas[chave->AsFloat()];
    s.B += base->AsFloat();
    s.V += valor->AsFloat();
    s.I += isentas->AsFloat();
    s.O += outras->AsFloat();
    ++s.Linhas;
  }
  auto quatro = [](double v) { return Nutil::RoundValor(v, 4); };
  e.First();
  while (!e.Eof()) {
    Soma& s = somas[chave->AsFloat()];
    if (s.Linhas == 1) {
      // The entry's last ST row takes the sums of all of them.
      e.Edit();
      base->SetAsFloat(quatro(s.B));
      valor->SetAsFloat(quatro(s.V));
      isentas->SetAsFloat(quatro(s.I));
      outras->SetAsFloat(quatro(s.O));
      e.Post();
      s.Linhas = 0;
      e.Next();
    } else {
      --s.Linhas;
      e.Delete();
    }
  }
  e.CancelRange();
  e.SetIndexFieldNames(ordem);
}

}  // namespace RegistersCommon
