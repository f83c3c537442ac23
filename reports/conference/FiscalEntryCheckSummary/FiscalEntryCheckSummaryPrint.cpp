// The conference summary's printing: each document with its lines, the establishment's totals per tax type and
// the summary per CFOP or per day.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "reports/conference/FiscalEntryCheckSummary/FiscalEntryCheckSummary.h"

namespace {

// Section numbers passed to RepPrintSection. kEspaco is only asked about here, through
// CanPrintSection, to learn whether enough room is left on the page. kLinha serves the tax lines,
// the document totals and the PIS and COFINS lines alike, so each caller must set or blank its
// columns before printing.
constexpr int kRegua = 11, kTexto = 12, kLinha = 13, kTotal = 14, kEspaco = 15, kOutras = 16, kProduto = 17,
              kNatureza = 18, kSeparador = 19;

using TRecTotal = TFiscalEntryCheckSummary::TRecTotal;

// The tax types printed as lines of a document, in the order of their totals.
constexpr int kTiposLinha[] = {1, 2, 10, 11};
// Position of a tax type in kTiposLinha, which is also its index in totalDoc and totalEstab: type
// 10 gives 2, type 12 gives -1. A caller has to rule out -1 before using the result as an index.
int IndiceTipo(int tipo) {
  const auto* it = std::find(std::begin(kTiposLinha), std::end(kTiposLinha), tipo);
  return it == std::end(kTiposLinha) ? -1 : static_cast<int>(it - std::begin(kTiposLinha));
}

}  // namespace

// The working state of one establishment's conference.
struct TFiscalEntryCheckSummary::Conferencia {
  TFiscalEntryCheckSummary& r;
  // Key of the document whose lines are being printed. ImprimirLinhaImposto compares it with the
  // current row to recognise a new document, and the closing steps (PIS and COFINS, products,
  // other information) use it to find that document's rows, since the tax cursor has by then moved
  // on.
  double chave = -1;
  int tipoAnterior = 0;
  // Amounts of the tax line printed last; Percorrer adds them to totalAdicional right after the
  // line is printed.
  TRecTotal linha;
  // The two arrays are indexed by IndiceTipo, so their size must follow the number of entries in
  // kTiposLinha. The document's totals are zeroed after each tax type, while the others run on to
  // the end of the establishment.
  TRecTotal totalDoc[4], totalEstab[4], totalST, totalPis, totalCofins, totalAdicional;
  std::vector<TRecTotal> operacoes;
  // Gathered while a document's lines are walked and printed by Documento after the last one. An
  // entry of outras is one text of three parts, "label;rate;amount;", which ImprimirOutras splits
  // again.
  std::vector<String> naturezas, outras;
  String textoPessoa, textoObservacao;

  // The columns of the tax lines and of the documents, found once by name (the walk reads them on every row).
  std::unordered_map<const char*, TField*> camposImposto, camposDoc;

  TnClientDataSet* imp() const { return r.cdsImposto; }
  TField* I(const char* c) { return Campo(camposImposto, r.cdsImposto, c); }
  TField* D(const char* c) { return Campo(camposDoc, r.cdsDocFiscal, c); }
  // Returns the field from the map, asking the data set only the first time. The key is the
  // address of the name and not its text, so the same name written in two places may take two
  // entries; both lead to the same field.
  static TField* Campo(std::unordered_map<const char*, TField*>& campos, TnClientDataSet* ds, const char* c) {
    TField*& f = campos[c];
    if (!f) f = ds->FieldByName(c);
    return f;
  }

  // Flags the end of the page when the kEspaco section no longer fits, and so must be called
  // before the line is printed. A continuous listing has no such check.
  void ChecarPagina() {
    if (!r.Continuous() && !r.Rep()->CanPrintSection(kEspaco)) r.Rep()->SetCSLIsPageEnd(true);
  }

  // Blanks the document's own columns, so that the second and later lines of a document do not
  // repeat its number, dates and person.
  void LimparDadosDoc() {
    for (const char* n :
         {"RDataLctoFis", "RDataEmissao", "RChaveLctoFis", "RNumeroNF", "RSerieNF", "REspecieNF", "RPessoa"})
      r.RepParam(n, "");
  }

  // Fills the document's columns for its first line. It reads the current row of cdsDocFiscal,
  // which Percorrer has just positioned with FindKey, and keeps the person and observation texts
  // for Documento to print after the last line.
  void ImprimirDadosDoc() {
    r.RepParam("RChaveLctoFis", I("CHAVELCTOFIS")->AsString());
    const String hist = D("COMPLHIST")->AsString();
    textoObservacao = hist.empty() ? "" : "Observação: " + hist;
    String numero = D("NUMERONF")->AsString();
    // For movement 2 the number is shown as a range: 120 with a final number of 125 prints
    // "120-125".
    if (r.FTipoMovimento == 2) numero += "-" + D("NUMERONFFINAL")->AsString();
    r.RepParam("RNumeroNF", numero);
    const String sub = D("SUBSERIENF")->AsString();
    r.RepParam("RSerieNF", D("SERIENF")->AsString() + (sub.empty() ? "" : "/" + sub));
    r.RepParam("REspecieNF", D("ESPECIENF")->AsString());
    r.RepParam("RPessoa", D("CODIGOPESSOA")->AsString());
    // Emptied first, or a document whose person is not found would print the person of the
    // document before it. In that case RPessoa keeps the bare code set above.
    textoPessoa = "";
    if (r.cdsPessoa->FindKey({D("CODIGOPESSOA")->AsVariant()})) {
      auto p = [this](const char* c) { return r.cdsPessoa->FieldByName(c)->AsString(); };
      if (r.FExibirDadosPessoa) {
        const String municipio = NomeMunicipio(r.cdsPessoa->FieldByName("CODIGOMUNIC")->AsInteger(), p("SIGLAESTADO"));
        textoPessoa = String(r.FTipoMovimento == 1 ? "Fornecedor: " : "Cliente: ") + p("NOMEPESSOA") + "  |  " +
                      p("INSCRFEDERAL") + "  |  " + p("SIGLAESTADO") + "  |  " + municipio + "  |  " +
                      (p("PRODUTRURAL") == "1" ? p("INSCRPROD") : p("INSCRESTAD"));
      } else if (r.FModeloImpressao == 1) {
        r.RepParam("RPessoa", p("CODIGOPESSOA") + " " + p("NOMEPESSOA"));
      }
    }
    r.RepParam("RModelo", D("CODIGOTIPODCTOSINTEGRA")->AsString());
    r.RepParam("RDataLctoFis", FormatDateTime("dd/mm", D("DATALCTOFIS")->AsDateTime()));
    r.RepParam("RDataEmissao",
               D("DATAEMISSAO")->IsNull() ? String() : FormatDateTime("dd/mm", D("DATAEMISSAO")->AsDateTime()));
  }

  // The municipality's name, looked up once per municipality and run; "" when it is not registered.
  String NomeMunicipio(int codigo, const String& uf) {
    const auto chave = std::make_pair(codigo, uf);
    auto it = r.FMunicipios.find(chave);
    if (it != r.FMunicipios.end()) return it->second;
    r.curMunicipio.reset(Nutildb::ExecutarSQL(
        "select nomemunic, codigomunic, siglaestado from municipio where codigomunic = :c and siglaestado = :uf "
        "order by codigomunic, siglaestado ",
        VarArrayOf({codigo, uf}), true, true, -1, "", nullptr, true));
    const String nome = r.curMunicipio->IsEmpty() ? String() : r.curMunicipio->Fields(0)->AsString();
    // An empty name is stored as well, so a municipality that is not registered costs one query
    // and not one per document.
    r.FMunicipios.emplace(chave, nome);
    return nome;
  }

  void Valores(const TRecTotal& t) {
    r.RepParam("RValorContabil", r.FormatValor(t.ValorContabil));
    r.RepParam("RBaseCalculo", r.FormatValor(t.BaseImposto));
    r.RepParam("RValor", r.FormatValor(t.ValorImposto));
    r.RepParam("RIsentas", r.FormatValor(t.IsentasImposto));
    r.RepParam("ROutras", r.FormatValor(t.OutrasImposto));
  }

  // Prints one tax line and adds it to the document's and the establishment's totals. The type
  // must be one of kTiposLinha, because IndiceTipo indexes the arrays unchecked; Percorrer skips
  // the others beforehand.
  void ImprimirLinhaImposto() {
    const int tipo = I("TIPOIMPOSTO")->AsInteger();
    linha = TRecTotal();
    linha.ValorContabil = I("VALORCONTABIL")->AsFloat();
    linha.BaseImposto = I("BASEIMPOSTO")->AsFloat();
    linha.ValorImposto = I("VALORIMPOSTO")->AsFloat();
    linha.IsentasImposto = I("ISENTASIMPOSTO")->AsFloat();
    linha.OutrasImposto = I("OUTRASIMPOSTO")->AsFloat();
    r.RepParam("RTipo", conference::DescricaoImposto(tipo));
    CalcularTotal(totalDoc[IndiceTipo(tipo)], linha);
    CalcularTotal(totalEstab[IndiceTipo(tipo)], linha);
    // At this point chave still holds the key of the line before; Percorrer updates it only after
    // this method returns. Updating it earlier would make a document's first line look like a
    // later one and leave its data blank.
    if (I("CHAVELCTOFIS")->AsFloat() != chave) {
      // A document's other information is its own: the list starts afresh with its first line.
      outras.clear();
      ImprimirDadosDoc();
    } else {
      LimparDadosDoc();
    }
    r.RepParam("RUF", tipo == 10 ? String() : D("SIGLAESTADOORIGEM")->AsString());
    r.RepParam("RAliquota", tipo == 10 ? String() : FormatFloat("#0.##", I("ALIQIMPOSTO")->AsFloat()));
    r.RepParam("RCodigoCFOP", Nfissfuncoes_u::FormatarCFOP(I("CODIGOCFOP")->AsInteger()));
    Valores(linha);
    // Several lines of a document may share a CFOP, so a text already in the list is not added
    // again; the order is that of first appearance.
    if (r.FExibirDadosNatureza && r.cdsNatureza->FindKey({I("CODIGOCFOP")->AsVariant()})) {
      const String texto = "Natureza: " + Nfissfuncoes_u::FormatarCFOP(I("CODIGOCFOP")->AsInteger()) + " - " +
                           r.cdsNatureza->FieldByName("DescrCFOP")->AsString();
      if (std::find(naturezas.begin(), naturezas.end(), texto) == naturezas.end()) naturezas.push_back(texto);
    }
    ChecarPagina();
    r.RepPrintSection(kLinha);
  }

  void ImprimirLinhaTotalDoc(const TRecTotal& t) {
    LimparDadosDoc();
    for (const char* n : {"RUF", "RAliquota", "RModelo", "RTipo"}) r.RepParam(n, "");
    r.RepParam("RCodigoCFOP", "Total ");
    Valores(t);
    r.RepPrintSection(kLinha);
  }

  // Closes one tax type of the document. The total is printed only when more than one line went
  // into it, as it would otherwise repeat the line above: lines of 100 and 50 give a "Total" of
  // 150, a single line of 100 gives none. It is zeroed in both cases, ready for the next document.
  void ImprimirTotalDoc(int tipo) {
    const int i = IndiceTipo(tipo);
    if (i < 0) return;
    if (totalDoc[i].Contador > 1) ImprimirLinhaTotalDoc(totalDoc[i]);
    IniciarTotal(totalDoc[i]);
  }

  // Finds the total of a fiscal operation or appends a new one, keeping the order of first
  // appearance. It returns an index and not a reference, since a later push_back may move the
  // elements.
  int IndiceOperacao(double codigo) {
    for (size_t i = 0; i < operacoes.size(); ++i)
      if (operacoes[i].CodigoOperacao == codigo) return static_cast<int>(i);
    operacoes.push_back(TRecTotal());
    operacoes.back().CodigoOperacao = codigo;
    return static_cast<int>(operacoes.size()) - 1;
  }

  // Prints the document's PIS or COFINS, one line per CFOP and rate. Only neighbouring rows are
  // merged, so the data set must be sorted by document, CFOP and the rate of that tax, as
  // ImprimirConferencia arranges. Two rows of CFOP 1102 at the same rate, with 100 and 50, print
  // as one line of 150. Each row also goes into the establishment's total and into the document's.
  void ImprimirPisCofins(TnClientDataSet* t, int tipo) {
    const bool pis = tipo == 15;
    const char* aliqCampo = pis ? "ALIQPIS" : "ALIQCOFINS";
    const char* valorCampo = pis ? "VALORPIS" : "VALORCOFINS";
    TRecTotal doc;
    int grupos = 0;
    // FindNearest may stop on a later document when this one has no rows, hence the comparison of
    // the key before the range is set.
    if (t->FindNearest({chave}) && !t->Eof() && t->FieldByName("CHAVELCTOFIS")->AsFloat() == chave) {
      t->SetRange({chave}, {chave});
      double contabil = 0, base = 0, imposto = 0;
      // The loop has no step of its own: Next is called in the middle of the body, to look at the
      // following row before deciding whether the group is complete.
      for (t->First(); !t->Eof();) {
        TRecTotal l;
        l.ValorContabil = t->FieldByName("VALORCONTABIL")->AsFloat();
        l.BaseImposto = t->FieldByName("BASEPISCOFINS")->AsFloat();
        // The data set is not asked for this amount; it is the part of the accounting value
        // outside the base: 100 with a base of 80 gives 20.
        l.OutrasImposto = l.ValorContabil - l.BaseImposto;
        l.ValorImposto = t->FieldByName(valorCampo)->AsFloat();
        CalcularTotal(pis ? totalPis : totalCofins, l);
        CalcularTotal(doc, l);
        contabil += l.ValorContabil;
        base += l.BaseImposto;
        imposto += l.ValorImposto;
        // Rate and CFOP are read before Next, because the line is printed when the cursor already
        // stands on the following row.
        const double aliq = t->FieldByName(aliqCampo)->AsFloat();
        const int cfop = t->FieldByName("CODIGOCFOP")->AsInteger();
        const String grupo = IntToStr(cfop) + FloatToStr(aliq);
        t->Next();
        // The group goes on while the next row has the same CFOP and rate. A different one, or the
        // end of the document's range, lets the line be printed and the sums restarted.
        if (!t->Eof() &&
            IntToStr(t->FieldByName("CODIGOCFOP")->AsInteger()) + FloatToStr(t->FieldByName(aliqCampo)->AsFloat()) ==
                grupo)
          continue;
        LimparDadosDoc();
        r.RepParam("RTipo", pis ? "PIS" : "COFINS");
        r.RepParam("RCodigoCFOP", Nfissfuncoes_u::FormatarCFOP(cfop));
        r.RepParam("RAliquota", r.FormatValor(aliq));
        r.RepParam("RValorContabil", r.FormatValor(contabil));
        r.RepParam("RBaseCalculo", r.FormatValor(base));
        r.RepParam("RValor", r.FormatValor(imposto));
        r.RepParam("RIsentas", r.FormatValor(0));
        r.RepParam("ROutras", r.FormatValor(contabil - base));
        ChecarPagina();
        r.RepPrintSection(kLinha);
        ++grupos;
        contabil = base = imposto = 0;
      }
    }
    // Lifts the document's range, so that the search for the next document sees all the rows
    // again.
    t->CancelRange();
    if (r.FListarTotalImposto && !t->IsEmpty() && grupos > 1) {
      for (const char* n : {"RModelo", "RTipo"}) r.RepParam(n, "");
      r.RepParam("RCodigoCFOP", "Total ");
      r.RepParam("RValorContabil", r.FormatValor(doc.ValorContabil));
      r.RepParam("RBaseCalculo", r.FormatValor(doc.BaseImposto));
      r.RepParam("RValor", r.FormatValor(doc.ValorImposto));
      r.RepParam("RIsentas", r.FormatValor(0));
      r.RepParam("ROutras", r.FormatValor(0));
      r.RepPrintSection(kLinha);
    }
  }

  // Prints the document's product lines with the PIS and COFINS of each. The cursor holds the
  // lines of many documents and is narrowed to this one by a filter; the column titles go out
  // through the same section and parameters as the lines.
  void ImprimirProdutos() {
    TnClientDataSet* p = r.curLctoProduto.get();
    if (!p || p->IsEmpty()) return;
    p->SetFilter("CHAVELCTOFIS = " + Nutil::ValorParaFiltro(Variant(chave), ftFloat));
    p->SetFiltered(true);
    p->SetIndexFieldNames("SEQ");
    p->First();
    const std::pair<const char*, const char*> titulos[] = {
        {"pSeq", "Seq"},          {"pProduto", "Produto"},       {"pClassificacao", "Classificação Fiscal"},
        {"pQtde", "Qtde"},        {"pValUnit", "Valor Unit."},   {"pValTotal", "Valor Total"},
        {"pVlrPis", "Valor PIS"}, {"pVlrCofins", "Valor COFINS"}};
    for (const auto& [n, t] : titulos) r.RepParam(n, t);
    r.RepPrintSection(kProduto);
    if (p->IsEmpty()) r.RepPrintSection(kSeparador);
    TnClientDataSet* pc = r.cdsPisCofins;
    // The key searched below is document, product and sequence, so the index has to list the
    // fields in this order.
    pc->SetIndexFieldNames("CHAVELCTOFIS;CODIGOPRODUTO;SEQ");
    for (; !p->Eof(); p->Next()) {
      r.RepParam("pClassificacao", "");
      r.RepParam("pSeq", p->FieldByName("SEQ")->AsString());
      const Variant produto = p->FieldByName("CODIGOPRODUTO")->AsVariant();
      // A product that is not found still prints its quantity and values, with description and
      // classification blank.
      const bool achou = r.curProduto->FindKey({produto});
      r.RepParam("pProduto", achou ? r.curProduto->FieldByName("DESCRPRODUTO")->AsString() : String());
      if (achou) {
        const TField* ncm = r.curProduto->FieldByName("CODIGONCM");
        if (!ncm->IsNull() && ncm->AsString() != "0000.00.00") r.RepParam("pClassificacao", ncm->AsString());
      }
      r.RepParam("pQtde", r.FormatValor(p->FieldByName("QUANTIDADE")->AsFloat()));
      r.RepParam("pValUnit", r.FormatValor(p->FieldByName("VALORUNITARIO")->AsFloat()));
      r.RepParam("pValTotal", r.FormatValor(p->FieldByName("VALORTOTAL")->AsFloat()));
      // One product line may have several PIS and COFINS rows. They are neighbours in this index
      // and are added up until the document, product or sequence changes: 1.50 and 0.50 show as
      // 2.00. Without rows the line shows zero.
      double vPis = 0, vCofins = 0;
      const std::vector<Variant> k = {chave, produto, p->FieldByName("SEQ")->AsVariant()};
      if (pc->FindKey(k)) {
        for (; !pc->Eof() && pc->FieldByName("CHAVELCTOFIS")->AsFloat() == chave &&
               pc->FieldByName("CODIGOPRODUTO")->AsVariant() == produto && pc->FieldByName("SEQ")->AsVariant() == k[2];
             pc->Next()) {
          vPis += pc->FieldByName("VALORPIS")->AsFloat();
          vCofins += pc->FieldByName("VALORCOFINS")->AsFloat();
        }
      }
      r.RepParam("pVlrPis", r.FormatValor(vPis));
      r.RepParam("pVlrCofins", r.FormatValor(vCofins));
      r.RepPrintSection(kProduto);
    }
    // The filter must come off here: the test for an empty cursor at the top of the method is
    // meant for the whole cursor, and one left on a document without products would make the next
    // document's be skipped.
    p->SetFiltered(false);
    pc->SetFiltered(false);
  }

  // Prints the other information two entries to a row: an even contador fills the left cells, an
  // odd one the right cells, suffixed "2", and prints the row. Three entries give two rows, the
  // last with its right half blank.
  void ImprimirOutras() {
    // The prefixes "01-", "02-" and "05-" exist for this sort and are cut off before printing. An
    // entry without a prefix begins with a letter and comes after them.
    std::sort(outras.begin(), outras.end());
    int contador = 0;
    for (size_t i = 0; i < outras.size(); ++i) {
      String sufixo;
      if (r.Rep()->CanPrintSection(kOutras)) {
        sufixo = (contador + 1) % 2 == 1 ? "" : "2";
      } else {
        r.RepParam("RTexto", FloatToStr(chave) + "  Continuação...");
        r.RepParam("RValor", "");
        sufixo = "2";
        ++contador;
      }
      r.RepParam("RTexto2", "");
      r.RepParam("RValor2", "");
      const std::vector<String> partes = Nutil::StrToStrArray(outras[i], ";");
      String legenda = partes.size() > 0 ? partes[0] : "";
      if (legenda.size() > 3 && isdigit(static_cast<unsigned char>(legenda[0])) &&
          isdigit(static_cast<unsigned char>(legenda[1])) && legenda[2] == '-')
        legenda = legenda.substr(3);
      const double aliq = StrToFloatDef(partes.size() > 1 ? partes[1] : "", 0);
      // A rate other than zero is shown after the label, as in " (12%)"; the label is cut to 40
      // first to leave room for it.
      if (aliq != 0) legenda = legenda.substr(0, 40) + " (" + FormatFloat("#0.##", aliq) + "%)";
      r.RepParam("RTexto" + sufixo, legenda);
      r.RepParam("RValor" + sufixo, r.FormatValor(StrToFloatDef(partes.size() > 2 ? partes[2] : "", 0)));
      if (i + 1 == outras.size() || contador % 2 == 1 || sufixo == "2") r.RepPrintSection(kOutras);
      ++contador;
    }
  }

  // Prints what follows a document's lines: natures, person and observation, products, other
  // information and the closing rule or separator. The two lists are emptied here, while the two
  // texts are replaced when the next document begins.
  void Documento() {
    if (r.FExibirDadosNatureza) {
      for (const String& n : naturezas) {
        r.RepParam("RNatureza", n);
        r.RepPrintSection(kNatureza);
      }
      naturezas.clear();
    }
    for (const String* t : {&textoPessoa, &textoObservacao})
      if (!t->empty()) {
        r.RepParam("RTexto", *t);
        r.RepPrintSection(kTexto);
      }
    if (r.FExibirDadosProduto) ImprimirProdutos();
    if (r.FListarOutrasInfo) {
      // These cursors exist only when their options had them loaded, the freight one just for
      // movement 2, hence the null tests. The rate in these entries is 0, so no percentage is
      // printed.
      if (r.curTotalProduto && r.curTotalProduto->FindKey({chave}))
        outras.push_back("01-Valor Total Produtos/Serviços (Qdte " +
                         r.curTotalProduto->FieldByName("QTDETOTAL")->AsString() + ");0;" +
                         r.curTotalProduto->FieldByName("VALORTOTAL")->AsString() + ";");
      if (r.curTotalFrete && r.curTotalFrete->FindKey({chave}))
        outras.push_back("02-Valor Total Conhecimento Frete (Qdte NFs " +
                         r.curTotalFrete->FieldByName("QTDENOTAS")->AsString() + ");0;" +
                         r.curTotalFrete->FieldByName("VALORTOTAL")->AsString() + ";");
    }
    ImprimirOutras();
    outras.clear();
    if (r.FLinhaHorizontal && r.Rep()->CanPrintSection(kRegua))
      r.RepPrintSection(kRegua);
    else if (r.Rep()->CanPrintSection(kSeparador))
      r.RepPrintSection(kSeparador);
  }

  // Walks the establishment's tax lines and drives the whole conference. It relies on the index
  // keeping the lines of a document together and, within it, those of a tax type: a change in
  // either one, seen after moving to the next row, triggers the totals or the closing part.
  void Percorrer() {
    const int total = imp()->RecordCount();
    int feitos = 0;
    imp()->First();
    while (!imp()->Eof()) {
      // Reports progress on the first pass and then every hundred: 1, 101, 201.
      if (++feitos % 100 == 1) r.Progresso("Imposto Total Reg: " + FormatFloat("#,##0", total));
      // FindKey does two jobs: it drops lines whose document is missing or filtered out, and it
      // places cdsDocFiscal on the document that the printing below reads.
      if (!r.cdsDocFiscal->FindKey({I("CHAVELCTOFIS")->AsVariant()}) || IndiceTipo(I("TIPOIMPOSTO")->AsInteger()) < 0) {
        imp()->Next();
        continue;
      }
      ImprimirLinhaImposto();
      if (I("VALOREXVALORADICIONAL")->AsFloat() > 0) {
        CalcularTotal(totalAdicional, linha);
        outras.push_back("Exclusão do Valor Adicional;0;" + I("VALOREXVALORADICIONAL")->AsString() + ";");
      }
      // Key and type are saved before Next, as the tests that follow compare them with the new
      // row.
      chave = I("CHAVELCTOFIS")->AsFloat();
      tipoAnterior = I("TIPOIMPOSTO")->AsInteger();
      imp()->Next();
      if (r.FListarTotalImposto && tipoAnterior != 0 &&
          (imp()->Eof() || I("CHAVELCTOFIS")->AsFloat() != chave || I("TIPOIMPOSTO")->AsInteger() != tipoAnterior))
        ImprimirTotalDoc(tipoAnterior);
      // Lines of types 12 and 13 are not printed in the tax columns; they are taken here, while
      // their document is still open, so that their entries reach outras before Documento prints
      // it.
      while (!imp()->Eof() && I("CHAVELCTOFIS")->AsFloat() == chave &&
             (I("TIPOIMPOSTO")->AsInteger() == 12 || I("TIPOIMPOSTO")->AsInteger() == 13)) {
        OperacaoFiscal();
        imp()->Next();
      }
      // While the next row belongs to the same document, its closing part has to wait.
      if (!imp()->Eof() && I("CHAVELCTOFIS")->AsFloat() == chave) continue;
      ImprimirPisCofins(r.cdsPis->get(), 15);
      ImprimirPisCofins(r.cdsCofins->get(), 16);
      Documento();
    }
  }

  // A complementary (12) or substitution (13) line: an entry of the document's other information, and its
  // amount in the totals per fiscal operation or of the substitution.
  void OperacaoFiscal() {
    const double valor = I("VALORIMPOSTO")->AsFloat();
    // A line without a positive amount goes neither into the other information nor into the
    // totals.
    if (valor <= 0) return;
    // Asked for before the search below, which uses the cursor without a null test.
    r.CarregarCurOperacaoFis();
    const Variant operacao = I("CODIGOOPERACAOFIS")->AsVariant();
    if (!VarIsNull(operacao) && r.curOperacaoFis->FindKey({operacao}))
      outras.push_back("05-" + r.curOperacaoFis->FieldByName("DESCROPERACAOFIS")->AsString() + ";" +
                       I("ALIQIMPOSTO")->AsString() + ";" + I("VALORIMPOSTO")->AsString() + ";");
    TRecTotal l;
    l.ValorImposto = valor;
    // A line without a described operation is in the totals all the same: they add up what the lines hold.
    if (I("TIPOIMPOSTO")->AsInteger() == 12)
      CalcularTotal(operacoes[IndiceOperacao(I("CODIGOOPERACAOFIS")->AsFloat())], l);
    else
      CalcularTotal(totalST, l);
  }

  // Prints the establishment's totals after the last document: the line types, each fiscal
  // operation, the substitution, PIS, COFINS and the additional value. A paged listing flags the
  // end of the page if there is no room, and otherwise sets the block off with a separator and
  // section 10.
  void TotaisTipo() {
    r.FTipoCabecalho = 2;
    r.RepParam("CTexto", conference::kTotalTipo);
    if (!r.Continuous()) {
      if (!r.Rep()->CanPrintSection(kEspaco)) {
        r.Rep()->SetCSLIsPageEnd(true);
      } else {
        r.RepPrintSection(kSeparador);
        r.RepPrintSection(10);
      }
    }
    for (int i = 0; i < 4; ++i) r.ImprimirTotal("", kTiposLinha[i], totalEstab[i], false);
    for (const TRecTotal& o : operacoes) {
      String texto = FloatToStr(o.CodigoOperacao);
      // Here the cursor may be null, since OperacaoFiscal asks for it only on a line with an
      // amount. The code then stands alone as the label.
      if (r.curOperacaoFis && r.curOperacaoFis->FindKey({o.CodigoOperacao}))
        texto += "  " + r.curOperacaoFis->FieldByName("DESCROPERACAOFIS")->AsString();
      // Only the tax amount is gathered for types 12 and 13, so the other columns are left blank
      // instead of showing zeros.
      r.ImprimirTotal(texto, 12, o, true);
    }
    r.ImprimirTotal("", 13, totalST, true);
    r.ImprimirTotal("", 15, totalPis, false);
    r.ImprimirTotal("", 16, totalCofins, false);
    r.ImprimirTotal("", -1, totalAdicional, false);
  }
};

// Prepares the sort orders, filters and cursors that the options call for, then lets a Conferencia
// walk the lines and print the totals. The Conferencia is created anew on each call, so the
// establishment's totals start from zero.
void TFiscalEntryCheckSummary::ImprimirConferencia() {
  RepParam("RNatureza", "");
  // CFOP and rate are added behind the index already in place, which orders the lines inside a tax
  // type without breaking the grouping that Percorrer depends on.
  ADM->AtualizarIndice(cdsImposto, cdsImposto->GetIndexFieldNames() + ";CodigoCFOP;AliqImposto");
  const String faixa = conference::FiltroChaves(FChaveInicial, FChaveFinal);
  cdsImposto->SetFilter(faixa);
  cdsImposto->SetFiltered(!faixa.empty());
  if (!FEspecie.empty()) {
    // The species filter acts on the documents only. Their tax lines drop out in Percorrer, where
    // the search for the document fails.
    cdsDocFiscal->SetFilter(conference::FiltroEspecie(FEspecie));
    cdsDocFiscal->SetFiltered(true);
  }
  if (cdsImposto->IsEmpty() || cdsDocFiscal->IsEmpty()) return;
  if ((VerificarImposto(15) == "1" && FCodigoEmpresa != FOldCodigoEmpresa && !cdsPisCofins->IsEmpty()) ||
      FExibirDadosProduto)
    CarregarCurProduto();
  if (FListarOutrasInfo) {
    // An entries run shows no freight: the freight documents belong to the exits.
    if (FTipoMovimento == 2) CarregarTotalFrete();
    CarregarTotalProduto();
  }
  if (FExibirDadosProduto) CarregarLctoProduto();
  FTipoCabecalho = 1;
  ControleOpFis();
  Conferencia c{*this};
  // Releases the cursors in its destructor, so they go even when the printing throws. The totals
  // printed after the block do not use them.
  struct Fim {
    TFiscalEntryCheckSummary& r;
    ~Fim() {
      r.curMunicipio.reset();
      r.cdsPis.reset();
      r.cdsCofins.reset();
    }
  };
  {
    Fim fim{*this};
    cdsPisCofins->SetIndexFieldNames("CHAVELCTOFIS;CODIGOPRODUTO;SEQ");
    (*cdsPis)->SetIndexFieldNames("CHAVELCTOFIS;CODIGOCFOP;ALIQPIS");
    (*cdsCofins)->SetIndexFieldNames("CHAVELCTOFIS;CODIGOCFOP;ALIQCOFINS");
    c.Percorrer();
  }
  c.TotaisTipo();
}

// Prints one total line, or nothing when its five amounts add up to zero. With somenteValor just
// the tax amount is shown.
void TFiscalEntryCheckSummary::ImprimirTotal(const String& texto, int tipo, const TRecTotal& t, bool somenteValor) {
  if (t.ValorContabil + t.BaseImposto + t.ValorImposto + t.IsentasImposto + t.OutrasImposto == 0) return;
  RepParam("RTexto", texto);
  RepParam("RTipo", conference::DescricaoImposto(tipo));
  const std::pair<const char*, double> valores[] = {{"RValorContabil", t.ValorContabil},
                                                    {"RBaseCalculo", t.BaseImposto},
                                                    {"RIsentas", t.IsentasImposto},
                                                    {"ROutras", t.OutrasImposto}};
  for (const auto& [n, v] : valores) RepParam(n, somenteValor ? String() : FormatFloat("#,##0.00", v));
  RepParam("RValor", FormatFloat("#,##0.00", t.ValorImposto));
  RepPrintSection(kTotal);
}

// Prints the optional summary per CFOP or per day from the rows of cdsTotal, under its own caption
// and, in a paged listing, after a page check like that of the totals per type.
void TFiscalEntryCheckSummary::ImprimirTotalizacao() {
  if (cdsTotal->IsEmpty()) return;
  RepParam("CTexto", FListarResumoCFOP ? conference::kTotalNatureza : conference::kTotalDiario);
  FTipoCabecalho = 2;
  if (Rep()->CanPrintSection(kEspaco) || Continuous()) {
    if (!Continuous()) {
      RepPrintSection(kSeparador);
      RepPrintSection(10);
      RepPrintSection(kRegua);
    }
  } else {
    Rep()->SetCSLIsPageEnd(true);
  }
  // The loop below merges only neighbouring rows, so the order must bring together those with the
  // same label and tax type.
  if (FListarResumoDia)
    cdsTotal->SetIndexFieldNames("DATALCTOFIS;TIPOIMPOSTO");
  else
    cdsTotal->SetIndexFieldNames("CODIGOCFOP;TIPOIMPOSTO");
  // Label of the row the cursor is on: the date, or the CFOP followed by its description when one
  // is found. It is evaluated again after each Next to detect the change of group.
  auto rotulo = [this] {
    if (!FListarResumoCFOP) return cdsTotal->FieldByName("DataLctoFis")->AsString();
    const TField* cfop = cdsTotal->FieldByName("CodigoCFOP");
    String texto = Nfissfuncoes_u::FormatarCFOP(cfop->AsInteger());
    if (cdsNatureza && cdsNatureza->FindKey({cfop->AsVariant()}))
      texto += "  " + cdsNatureza->FieldByName("DescrCFOP")->AsString();
    return texto;
  };
  // Rows of one label and tax type (one per fiscal operation, or per side) print as one line with their sum.
  cdsTotal->First();
  // Each pass takes at least one row, as the label and type were read from the row the inner loop
  // starts on. Two rows of CFOP 5102 and type 1 with 100 and 50 print as one line of 150.
  while (!cdsTotal->Eof()) {
    const String texto = rotulo();
    const int tipo = cdsTotal->FieldByName("TipoImposto")->AsInteger();
    TRecTotal t;
    for (; !cdsTotal->Eof() && rotulo() == texto && cdsTotal->FieldByName("TipoImposto")->AsInteger() == tipo;
         cdsTotal->Next()) {
      TRecTotal l;
      l.ValorContabil = cdsTotal->FieldByName("ValorContabil")->AsFloat();
      l.BaseImposto = cdsTotal->FieldByName("BaseImposto")->AsFloat();
      l.ValorImposto = cdsTotal->FieldByName("ValorImposto")->AsFloat();
      l.IsentasImposto = cdsTotal->FieldByName("IsentasImposto")->AsFloat();
      l.OutrasImposto = cdsTotal->FieldByName("OutrasImposto")->AsFloat();
      CalcularTotal(t, l);
    }
    ImprimirTotal(texto, tipo, t, false);
  }
}
