/*
 * Prints, for the establishments in the report's dataset, a request to have their fiscal books
 * authenticated. Parameters are read once; then each row passes through the numbering periods, the
 * registration sentence, the book table, the fee and the accountant block. The helpers above the
 * method build SQL and wording, while Contagem in the header turns ordered periods into books and
 * sheets. Sections take their values from shared report parameters, so these must be set before a
 * section prints and cleared before the next one that should not show them.
 */
#include "reports/books/MercantileBooksRequest/MercantileBooksRequest.h"

#include <memory>

#include "frame/nrwBaseDllReg.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/util/Nrwutilapp.h"
#include "host/util/Xextval.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/books/common/RegistroEstab.h"

namespace {

// These numbers must match the sections of the layout. kLinhaQuebrada and kFimTotal are printed by
// the graphic model alone.
constexpr int kPedido = 8, kTitulosTabela = 9, kLinhaTabela = 10, kTotal = 11, kContador = 12, kLinhaQuebrada = 13,
              kFimTotal = 14;

// Position is meaning here: the entry at index TIPOLIVRO - 1 names the type, so entries cannot be
// reordered and a new one also needs the bound in NomeTipoLivro raised.
const char* const kTiposLivro[10] = {
    "Livro Registro Entradas",
    "Livro Registro Saídas",
    "Livro Registro Serviços",
    "Livro Registro da Produção e Estoque",
    "Livro Apuração do IPI",
    "Livro Apuração do ICMS",
    "Livro Resumo de Cupons Fiscais",
    "Livro Apuração do ICMS Simplificado",
    "Livro Registro Serviços Simplificado",
    "Livro Registro Entradas e Saídas",
};

// A type outside 1 to 10 still gets a printable name instead of reading past the table: 9 gives
// "Livro Registro Serviços Simplificado", 12 gives "Livro tipo 12".
String NomeTipoLivro(int tipo) {
  return tipo >= 1 && tipo <= 10 ? String(kTiposLivro[tipo - 1]) : "Livro tipo " + IntToStr(tipo);
}

// The two clauses carry the article and participle that agree with Nome in gender, so the three
// texts must change together.
struct Orgao {
  const char* Nome;
  const char* AntesPrimeira;
  const char* AntesSegunda;
};

// The registration body of the registration's text: a commercial registry, a notary, the bar association.
int TipoRegistro(const String& orgao) {
  const String o = AnsiUpperCase(Trim(orgao));
  // Prefixes are enough for these two, and "CART" stops before the accented letter of "Cartório".
  // "OAB" below must be the whole text: "OAB/SP" falls to 0, the generic body.
  if (o.rfind("JUNTA", 0) == 0) return 1;
  if (o.rfind("CART", 0) == 0) return 2;
  return o == "OAB" ? 3 : 0;
}

// A body the table does not know is named generically, in the masculine.
Orgao OrgaoRegistro(int tipo) {
  switch (tipo) {
    case 1:
      return {"Junta Comercial", ", registrada na ", ", apresenta à "};
    case 2:
      return {"Cartório", ", registrado no ", ", apresenta ao "};
    case 3:
      return {"OAB", ", registrada na ", ", apresenta à "};
    default:
      return {"órgão de registro", ", registrada no ", ", apresenta ao "};
  }
}

// The name and the formatter's kind of the federal registration; another kind prints the number as stored.
String InscricaoFederal(int tipo, const String& inscricao, String& nome) {
  // The formatter's kinds run one below the stored types (1, 2, 3 become 0, 1, 2). The label goes
  // back through nome, which every branch sets.
  switch (tipo) {
    case 1:
      nome = "CPF";
      return Xorbfuncoes_u::FormatarInscrFederal(0, inscricao, false);
    case 2:
      nome = "CNPJ";
      return Xorbfuncoes_u::FormatarInscrFederal(1, inscricao, false);
    case 3:
      nome = "CNO";
      return Xorbfuncoes_u::FormatarInscrFederal(2, inscricao, false);
    default:
      nome = "Inscrição";
      return inscricao;
  }
}

// The periods of the book numbering, joined to the set-up of the same book (main or annex) so that a type with
// an annex set-up does not count each period twice; in order of first book and page within each type.
String SqlPeriodos(TDateTime de, TDateTime ate, const String& tipos) {
  // Company and establishment stay as placeholders so that one cursor can serve every
  // establishment; the dates, fixed for the run, are written in as literals. Both ends of the date
  // range are included.
  String sql =
      "select CL.TIPOLIVRO ,CLP.NUMLIVROINICIAL ,CLP.NUMLIVROFINAL ,CLP.NUMPAGINAINICIAL ,CLP.NUMPAGINAFINAL ,CL.ANEXO "
      "from "
      "CONTROLELIVRO CL join CONTROLELIVROPERIODO CLP on CL.CODIGOEMPRESA = CLP.CODIGOEMPRESA and CL.CODIGOESTAB = "
      "CLP.CODIGOESTAB and CL.TIPOLIVRO = CLP.TIPOLIVRO and CL.ANEXO = CLP.ANEXO where CL.CODIGOEMPRESA = "
      ":pCodigoEmpresa and CL.CODIGOESTAB = :pCodigoEstab and CLP.DATAPERIODO between " +
      Nutil::ValorParaSQL(Variant(de), ftDate) + " and " + Nutil::ValorParaSQL(Variant(ate), ftDate);
  // The book-type list is parsed and validated into literals: its text never reaches the SQL as such.
  if (!tipos.empty()) sql += Nutilinclusao::FilterInterval("CL.TIPOLIVRO", tipos, 1, true, 1);
  // The counting depends on this order: the caller closes a table line when the type changes, and
  // Contagem recognises a continued book only by comparing it with the period just before.
  return sql + " order by CL.TIPOLIVRO, CL.ANEXO, CLP.NUMLIVROINICIAL, CLP.NUMPAGINAINICIAL, CLP.DATAPERIODO";
}

// The joins are inner, so an accountant whose state and municipality code match no MUNICIPIO row
// yields no row at all, just like an establishment with no accountant set.
const char* const kSqlContador =
    "select CFG.CONTADORRESPFISCAL ,C.NOMECONT ,C.DDDFONE ,C.NUMEROFONE ,C.EMAIL ,C.SIGLAESTADO ,M.NOMEMUNIC from "
    "CFGESTABFIS CFG join CONTADOR C on CFG.CONTADORRESPFISCAL = C.CODIGOCONT join MUNICIPIO M on C.SIGLAESTADO = "
    "M.SIGLAESTADO and C.CODIGOMUNIC = M.CODIGOMUNIC where CFG.CODIGOEMPRESA = :pCodigoEmpresa and CFG.CODIGOESTAB "
    "= :pCodigoEstab ";

// Once the cursor is open, sql is ignored and only the values change. A given cursor must
// therefore receive the same statement on every call, which holds because the dates and the type
// list do not vary within a run.
void AbrirOuRefazer(TnClientDataSet*& cursor, const String& sql, const Variant& valores) {
  if (cursor)
    Nutildb::RefreshSQL(cursor, valores);
  else
    cursor = Nutildb::ExecutarSQL(sql, valores);
}

}  // namespace

void TMercantileBooksRequest::ImprimirInterno() {
  TnClientDataSet* estabs = DataSet();
  if (estabs->IsEmpty()) return;
  TnpqPowerParam* params = Rep()->GetParams();
  // Anything but 1, including a missing or unreadable value, selects the text model.
  const bool grafico = StrToIntDef(Trim(RepParam("ReportFor")), 2) == 1;
  const TDateTime de = StrToDateDef(Trim(RepParam("pDataIniApur")), TDateTime(0));
  const TDateTime ate = StrToDateDef(Trim(RepParam("pDataFimApur")), TDateTime(0));
  const String tipos = Trim(RepParam("pTipoControleLivro"));
  const double valorLivro = StrToFloatDef(Trim(RepParam("pValorAutenticação")), 0);
  const TDateTime dataReq = StrToDateDef(Trim(RepParam("pDataReq")), TDateTime(0));
  // A minimum length for the table, not a cap: with 2 here and three book types, three lines print
  // and no blank ones.
  const int linhasTabela = StrToIntDef(Trim(RepParam("PQtdLivrosRel")), 15);
  int64_t limite = 500;

  TField* fCodigoEmpresa = estabs->FieldByName("CODIGOEMPRESA");
  TField* fNomeEmpresa = estabs->FieldByName("NOMEEMPRESA");
  TField* fCodigoEstab = estabs->FieldByName("CODIGOESTAB");
  // The registration as the terms of the same books state it: the one in force on the last day of the books asked.
  const TDateTime vigencia = ate.Value != 0 ? ate : Date();
  // Looked up for the graphic model alone. This label and linhas are null in the text model, so
  // imprimirQuebrado may be called only when grafico is true.
  TnpqLabel* etqTexto = grafico ? Rep()->LabelByName("EtqTexto") : nullptr;

  TnClientDataSet* periodos = nullptr;
  TnClientDataSet* contador = nullptr;
  std::unique_ptr<TStringList> linhas(grafico ? new TStringList : nullptr);
  // Holds references to the pointers, not copies, so it releases whatever cursors were opened
  // later, on a normal return as well as when an exception leaves the method.
  struct Fim {
    TnClientDataSet*& a;
    TnClientDataSet*& b;
    ~Fim() {
      Nutildb::DestruirSQL(a);
      Nutildb::DestruirSQL(b);
    }
  } fim{periodos, contador};

  auto limparTextos = [&] {
    for (const char* nome : {"pTexto", "R1", "R2", "R3", "R4"}) params->SetValues(nome, "");
  };
  // The graphic model breaks a long text to the width of "EtqTexto", one section 13 per line.
  auto imprimirQuebrado = [&](const String& texto) {
    // WrapText replaces the single long line in the list with the wrapped ones, which is why the
    // count is read afterwards.
    linhas->Clear();
    linhas->Add(texto);
    Rep()->WrapText(linhas.get(), etqTexto);
    for (int i = 0; i < linhas->Count(); ++i) {
      params->SetValues("R1", (*linhas)[i]);
      RepPrintSection(kLinhaQuebrada);
    }
  };

  // A value no "company/establishment" key can equal, so the first row always loads its data.
  String anterior = "\x01";
  bool imprimiu = false;
  const int total = estabs->RecordCount();
  int feitos = 0;
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    Rep()->CSLShowProgress(++feitos, total);
    // The slash keeps keys apart: without it, company 1 establishment 12 and company 11
    // establishment 2 would both read "112".
    const String chave = fCodigoEmpresa->AsString() + "/" + fCodigoEstab->AsString();
    if (chave != anterior) {
      const Variant codigos = VarArrayOf({fCodigoEmpresa->AsInteger(), fCodigoEstab->AsInteger()});
      AbrirOuRefazer(periodos, SqlPeriodos(de, ate, tipos), codigos);
      // Leaving before the page break means an establishment without periods adds no blank page.
      if (periodos->IsEmpty()) continue;
      const Variant folhas = nDMSQLDataSet->PegarValorCampo(
          "CFGEMPRESAGEM", "LIMITEFOLHALIVRO",
          "CODIGOEMPRESA = " + Nutil::ValorParaSQL(Variant(fCodigoEmpresa->AsInteger()), ftInteger));
      // The sheet limit belongs to the company; 500 stands in when there is no setting.
      limite = VarIsNull(folhas) || VarIsEmpty(folhas) ? 500 : StrToInt64(VarToStr(folhas));
      AbrirOuRefazer(contador, kSqlContador, codigos);
      // The break comes before a following request, not after each one, so the report does not end
      // on an empty page.
      if (imprimiu) RepEndOfPage(true);
    }

    // The request sentence.
    books::TRegistroEstab registro;
    books::RegistroEmVigor(fCodigoEmpresa->AsInteger(), fCodigoEstab->AsInteger(), vigencia, registro);
    const Orgao orgao = OrgaoRegistro(TipoRegistro(registro.OrgaoRegistro));
    // A stored "0" means no street number; the sentence keeps "nº" with nothing after it.
    const String numero = registro.Numero == "0" ? "" : registro.Numero;
    String nomeInscricao;
    const String inscricao = InscricaoFederal(registro.TipoInscr, registro.InscrFederal, nomeInscricao);
    const String pedido =
        AnsiUpperCase(fNomeEmpresa->AsString()) + " " + "estabelecida à rua " + AnsiUpperCase(registro.Endereco) + " " +
        "nº " + numero + " na cidade de " + AnsiUpperCase(registro.NomeMunicipio) + orgao.AntesPrimeira +
        AnsiUpperCase(orgao.Nome) + " do Estado sob nº " + registro.NumeroRegistro + ", em data de " +
        (registro.DataRegistro.Value == 0 ? String() : FormatDateTime("dd/mm/yyyy", registro.DataRegistro)) + ", no " +
        nomeInscricao + " sob nº " + inscricao + " " + "e na Fazenda Estadual sob nº " + registro.InscrEstad +
        orgao.AntesSegunda + AnsiUpperCase(orgao.Nome) + " " +
        "DO ESTADO para autenticação, os livros abaixo "
        "relacionados:";
    // The state name must be printed by kPedido before the wrapping starts, because
    // imprimirQuebrado reuses R1 for its lines.
    params->SetValues("R1", AnsiUpperCase(registro.NomeEstado));
    if (grafico) {
      RepPrintSection(kPedido);
      imprimirQuebrado(pedido);
    } else {
      params->SetValues("pTexto", pedido);
      RepPrintSection(kPedido);
    }
    limparTextos();
    RepPrintSection(kTitulosTabela);

    // The book table: one line per book type, then blank lines up to the table's length.
    int64_t livrosContados = 0;
    int linhasImpressas = 0;
    Contagem c;
    TField* fTipo = periodos->FieldByName("TIPOLIVRO");
    TField* fLivroIni = periodos->FieldByName("NUMLIVROINICIAL");
    TField* fLivroFim = periodos->FieldByName("NUMLIVROFINAL");
    TField* fPagIni = periodos->FieldByName("NUMPAGINAINICIAL");
    TField* fPagFim = periodos->FieldByName("NUMPAGINAFINAL");
    TField* fAnexo = periodos->FieldByName("ANEXO");
    int anexo = 0;
    // The loop header does not advance: the body moves to the next period itself, so it can tell
    // whether the current one was the last of its type.
    for (periodos->First(); !periodos->Eof();) {
      const int tipo = fTipo->AsInteger();
      // An annex's books are numbered apart: its first period does not continue the main book.
      if (fAnexo->AsInteger() != anexo) c.UltimoLivro = 0;
      anexo = fAnexo->AsInteger();
      // With a limit of 500, book 1 page 400 to book 3 page 20 gives 3 books and 100 + 500 + 20 =
      // 620 sheets; a next period in book 3 from page 20 to 45 adds 25 sheets and no book.
      c.Periodo(fLivroIni->AsInteger(), fPagIni->AsInteger(), fLivroFim->AsInteger(), fPagFim->AsInteger(), limite);
      periodos->Next();
      if (periodos->Eof() || fTipo->AsInteger() != tipo) {
        params->SetValues("R1", IntToStr(c.Livros));
        params->SetValues("R2", NomeTipoLivro(tipo));
        params->SetValues("R3", IntToStr(c.Folhas));
        params->SetValues("R4", "");
        RepPrintSection(kLinhaTabela);
        ++linhasImpressas;
        limparTextos();
        livrosContados += c.Livros;
        // Resetting also forgets the last book number. Otherwise a type starting in book 1 right
        // after another that ended in book 1 would look like its continuation, and that book would
        // go uncounted.
        c = Contagem();
        anexo = 0;
      }
    }
    // The parameters were cleared after the last type, so these lines come out blank.
    for (; linhasImpressas < linhasTabela; ++linhasImpressas) RepPrintSection(kLinhaTabela);

    // The fee is per book over all types, whatever the sheets: 1 + 3 + 1 books at 12,50 give
    // 62,50.
    const double taxa = static_cast<double>(livrosContados) * valorLivro;
    const String totalTexto = "TOTAL A RECOLHER PELA AUTENTICAÇÃO DOS LIVROS ACIMA: R$ " +
                              FormatFloat("##,###,##0.00", taxa) + "  ( " +
                              Xextval::ValorPorExtenso(taxa, "", "REAIS") + " )";
    if (grafico) {
      RepPrintSection(kTotal);
      imprimirQuebrado(totalTexto);
      RepPrintSection(kFimTotal);
    } else {
      params->SetValues("pTexto", totalTexto);
      RepPrintSection(kTotal);
    }

    // The accountant in charge: an establishment without one prints the block with empty values.
    limparTextos();
    contador->First();
    const bool temContador = !contador->IsEmpty();
    auto campo = [&](const char* nome) { return temContador ? contador->FieldByName(nome)->AsString() : String(); };
    params->SetValues("R1", campo("NOMECONT"));
    params->SetValues(
        "R2", temContador ? Nrwutilapp::FormatarDddFone(campo("DDDFONE"), campo("NUMEROFONE"), true) : String());
    params->SetValues("R3", campo("EMAIL"));
    // The separators print even without an accountant, leaving " - , 31/03/2026".
    params->SetValues("R4",
                      campo("NOMEMUNIC") + " - " + campo("SIGLAESTADO") + ", " + FormatDateTime("dd/mm/yyyy", dataReq));
    RepPrintSection(kContador);
    limparTextos();
    // Set only once a request is complete; a following row with the same key reuses the loaded
    // periods, accountant and limit, and starts no new page.
    anterior = chave;
    imprimiu = true;
  }
}

FISREP_REPORT_CLASS(TMercantileBooksRequest)
