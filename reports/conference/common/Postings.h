// What the accounting conferences share: the origin key of a posting decoded into its origin type, document key
// and number, the tax caption of a tax posting, the existence mark of a line and the company totals block.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "reports/listings/common/Listing.h"

class TField;
class TnClientDataSet;
class TnDMPowerParam;

namespace conference {

// An origin key (CHAVEORIGEM): "ME", "RE" or "MS" and the fiscal entry's key in 10 digits; "DR" with the note's
// key (10 digits) and instalment (2), "DP" with the party (6), the note's key and the instalment; "MOV" and a type
// for movement without a document. In conference mode the generator appends a four-digit number.
struct OrigemDecodificada {
  String Tipo;       // the origin type: characters 4 and 5 of a "MOV" key, else the first two
  String Documento;  // the document key: empty for a "MOV" key
  String Numero;     // the last four characters read as a number
};
OrigemDecodificada DecodificarOrigem(const String& chave, bool conferencia);
// A text read as a decimal number and written back in its shortest form ("0012" -> "12"); "0" when it is none.
String LerNumero(const String& text);

// The tax of a tax posting from characters 4 and 5 of its origin key: 1, 2, 10 and 11 as DescricaoImposto, 13 the
// caption given (the two tax conferences write it differently), 30 "SIMPLES Fed", 32 "Lucro Real", 33
// "Super SIMPLES", 34 "LALUR" when lalur, 39 "LP(PIS/COFINS)", 40 "LP(IRPJ/CSLL)"; "" for any other.
String GetDescrImposto(const String& chave, const String& substTrib, bool lalur);

// The existence mark of a line: in conference mode the number the generator left in the key, else "Sim" when the
// posting is in the accounting and "Não" when it is not.
String MarcaExistencia(bool conferencia, const String& numero, bool existe);

// The counters of a company, from one company's totals to the next.
struct TotaisEmpresa {
  int Linhas = 0, Debitos = 0, Creditos = 0, Informar = 0;
  double ValorDeb = 0, ValorCred = 0;
  bool Impresso = false;
  // A line: its debit and credit side (either may be absent), sums rounded after every addition.
  void Somar(bool debito, bool credito, double valor, bool informar);
};
// The block: "Total da Empresa: 0001 NOME" (section 10), the heading (11), the counts and sums (12); withMarked
// also writes the marked postings ("R4") and the signed difference ("R7").
void ImprimirTotaisEmpresa(TnrwBaseDll& report, const TotaisEmpresa& t, int empresa, const String& nome,
                           bool withMarked);

// The once-only parameters of the fiscal movement's generator: the period, recording off, the report's conference
// text, and the origins of "pContabilizar" ("1" entries, "2" withheld entries, "3" exits, "4" and "5" the trade
// notes paid and received), each switched on when the text contains its code, case ignored.
void ParametrosMovimento(const TnrwBaseDll& report, TnDMPowerParam& gerador, TDateTime inicial, TDateTime final,
                         const String& conferencia);

// The ten option switches of the tax posting generator.
extern const char* const kOpcoesImposto[10];
// The generator's parameters for one tax option: the period, recording off, the conference text, the
// establishment, every option switched off and then the one given (none when it is empty).
void ParametrosImposto(TnDMPowerParam& gerador, TDateTime inicial, TDateTime final, const String& conferencia,
                       int empresa, int estab, const String& opcao);
// The tax option codes of "pContabilizar": trimmed, split at ";", in the order given.
std::vector<String> OpcoesImposto(const TnrwBaseDll& report);

// Whether a generated posting is in the accounting: the postings of one company, period and origin key read once
// (again only when the company or the key changes) and searched on the comparison columns.
class ExistenciaLcto {
 public:
  ExistenciaLcto(String sql, String index);
  ~ExistenciaLcto();
  bool Existe(int empresa, TDateTime inicial, TDateTime final, const String& chave,
              const std::vector<Variant>& valores);

 private:
  String FSql, FIndex;
  std::unique_ptr<TnClientDataSet> FCursor;
  int FEmpresa = 0;
  String FChave;
};

// The run the four posting conferences share: the dates checked, the header, the walk over the establishments of
// the main data set (the chart re-read for each company), the company totals after the last establishment of a
// company that printed (then the next company's header, a page end and page 1), the generator made once and freed
// whichever way the run ends, and what a line looks up: account descriptions, history texts, the posting store.
class TPostingCheck : public listings::TListing {
 public:
  explicit TPostingCheck(TnrwReport* rep);
  ~TPostingCheck() override;

 protected:
  // Dates and the conference mode, read as the four reports read them; raises before anything is printed.
  void LerDatas();
  // The run over the main data set with the generator of that class; withMarked: the totals show the marked
  // postings and the difference.
  void Executar(const String& gerador, bool withMarked);
  // The generator's parameters of the whole run, once it is made.
  virtual void PrepararGerador() = 0;
  // One establishment: FCodigoEmpresa, FCodigoEstab and FNomeEstab are set, the header run.
  virtual void ImprimirEstab() = 0;
  // The establishment's company and code into the generator, as text.
  void ParametrosEstab();
  void ReleaseRun() override;

  // A posting module of the host with its filter off, the postings ordered by "pOrdenacao".
  TnClientDataSet* Lancamentos(const String& modulo, bool ordenar);
  // The cost-centre lines of the current posting of postings: its entries in ger (filtered on the company, origin
  // key and sequence), each printed in section 8 with its side's account in R5 or R6 and its description in R10 or
  // R11, the centre in R4 and the value in R7 (entry, before it prints, for what a report writes per entry), and
  // counted in the totals. A posting without entries prints nothing.
  void ImprimirCentrosCusto(TnClientDataSet* ger, TnClientDataSet* postings, const std::function<void()>& entry = {});
  String DescrConta(const TField* conta) const;
  String Historico(const TField* codigo, const String& complemento);
  // The report's "pOrdenacao": 1 origin and date, 2 date and origin, else the generator's order.
  String Ordem() const;

  std::unique_ptr<TnDMPowerParam> FDM;
  TotaisEmpresa FTotais;
  bool FConferencia = false;
  String FTextoConferencia;
  TDateTime FDataInicial, FDataFinal;
  String FNomeEstab;

 private:
  std::map<int64_t, String> FPlano;
  std::unique_ptr<std::map<int, String>> FHistorico;
};

}  // namespace conference
