// The option repository: the tax-regime options of a company as they stand at a base date, read from the option
// tables (one declaration per kind: table, date and flag columns, per establishment or not, the columns that fill
// the option record), with the establishments and tax codes the option lists show beside them.
//
// Host's choices: the option cursor holds every row dated up to the base date (and the filter, when one is given:
// 0 selects every row), ordered by establishment (kinds per establishment) and date, so the last row of a list (of
// an establishment) is the option in force. The ICMS kind reads the table of the state given, or, without one, each
// establishment's rows from the table of its own state. The names of classifications come from the office's table
// ENQUADRAMENTOIMPOSTO; the names of periods are those of the codes the option tables document.
#pragma once

#include <map>

#include "host/rtl/Variant.h"

class TField;
class TnClientDataSet;

// The option record: the values of the current row of an option cursor, by name. A value the kind's table does not
// hold reads empty (text) or 0.
class FISHOST_API TMapOpcaoImposto {
 public:
  // Names of the values: "OPCAO" (the flag), "DATAOPCAO", "CODIGOESTAB", "PERIODO", "REGIME", "PORTE", "PORTEICMS",
  // "REGIMEISSQN", "TIPOESTABELECIMENTO", "QUALIFICADOR", "PERIODOIRPJCSLL", "INCIDENCIA", "APURAPISFAT",
  // "APURACOFINSFAT", "APURAIRPJ", "APURACSLL", "FORMATRIBUTACAO", "ICMSFIXO", "ISSQNFIXO", "VALORICMS",
  // "VALORISSQN"; code pairs "CODIGO<name>"/"VARIACAO<name>" for IMPOSTO, PIS, COFINS, CSLL, IRPJ, IRPJ2, PISCUM,
  // COFINSCUM, TIC, COMERCIO, OUTROS.
  void Bind(TnClientDataSet* ds);
  String Texto(const char* nome) const;
  int Inteiro(const char* nome, int def = 0) const;
  double Real(const char* nome) const;
  // The code pair of a name ("PIS"...), both read as text.
  String Codigo(const char* par) const;
  String Variacao(const char* par) const;

 private:
  TField* Campo(const char* nome) const;
  std::map<String, TField*> FCampos;
};

// The establishment record of the current row of an establishment cursor.
struct FISHOST_API TMapEstab {
  void Bind(TnClientDataSet* ds);
  String CodigoEstab() const;
  String SiglaEstado() const;
  String NomeEstab() const;
  String InscrEstad() const;
  String InscrFederal() const;
  // The registration's kind as the formatting routines count it: 0 CPF, 1 CNPJ, 2 CEI (ESTAB.TIPOINSCR - 1).
  int TipoInscr() const;
  int CodigoMunic() const;

  TField *FCodigoEstab = nullptr, *FSiglaEstado = nullptr, *FNomeEstab = nullptr, *FInscrEstad = nullptr,
         *FInscrFederal = nullptr, *FTipoInscr = nullptr, *FCodigoMunic = nullptr;
};

class FISHOST_API TnFisRepositorioImpOptante {
 public:
  // keys: VarArrayOf([company (Integer), base date]). The cursor given (nil the first time) is replaced by the rows
  // and the map bound to it.
  static void CarregarOpcaoSimplesFederal(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoLucroPresumido(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoLucroRealPisCofins(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoSimplesNacional(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoLalur(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoContribPatronal(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoIPI(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  static void CarregarOpcaoISSQN(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys);
  // The state's ICMS table ("" = each establishment's own state).
  static void CarregarOpcaoICMS(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys,
                                const String& siglaEstado);
  // Form of taxation (1, 5, 9; 0 = all).
  static void CarregarOpcaoECF(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys, int filtro);
  // Incidence (1, 2, 3; 0 = all).
  static void CarregarOpcaoEFD(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys, int filtro);

  // keys: VarArrayOf([company]). Indexed by CODIGOESTAB (Integer).
  static void CarregarDadosEstab(TnClientDataSet*& cur, TMapEstab*& map, const Variant& keys);
  // Every tax code, indexed "CODIGOIMPOSTO;VARIACAOIMPOSTO" (Integer, Integer); the description field.
  static void CarregarDadosImposto(TnClientDataSet*& cur, TField*& descricao);

  // The name of a classification: the row of (kind, regime, size) for the qualifier, else for every table; "" when
  // the office has none.
  static String GetEnquadramento(int tipoImposto, int regime, int porte, const String& qualificador);
  // The name of a period code of a kind; "" for a code the kind does not have.
  static String GetPeriodo(int tipoImposto, int codigoPeriodo);
};
