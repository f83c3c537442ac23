// "TnFisDPListarMovimentoItem": the production and stock movement of an establishment in a range, for the stock book.
// The products that moved in the range ("nClientDataSet") with their balance before it, and their item lines
// ("cdsMovimento") with the running balance. A balance is the latest stock count before the range (ESTOQUEPRODUTO,
// none counts as zero) plus the entries and less the exits of the item lines after it; the lines of cancelled
// documents do not move stock, and with pFiltrarIndMov 1 neither do lines without a quantity. Quantities are shown
// with the establishment's decimal places (QtdeCasaDecimal).
#include <map>
#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nfisdmcontroleestab_u.h"

namespace {

// The item lines of both sides up to the range's end, by product and in the order they move the stock: by day, the
// entries before the exits, by document and line.
const char* const kMovimentos =
    "select M.CODIGOPRODUTO, M.DATALCTOFIS, M.ORIGEM, M.NUMERONF, M.ESPECIENF, M.SERIENF, M.SUBSERIENF, "
    "C.CONTACTBLIVRO, M.CODIGOCFOP, P.TIPOESTOQUE, M.VALORTOTAL, M.VALORIPI, M.QUANTIDADE from ("
    "select I.CODIGOEMPRESA, I.CODIGOESTAB, I.CODIGOPRODUTO, I.DATALCTOFIS, 'A' ORIGEM, D.NUMERONF, D.ESPECIENF, "
    "D.SERIENF, D.SUBSERIENF, I.CODIGOCFOP, I.VALORTOTAL, I.VALORIPI, I.QUANTIDADE, I.CHAVELCTOFISENT CHAVE, I.SEQ "
    "from LCTOFISENTPRODUTO I join LCTOFISENT D on D.CODIGOEMPRESA = I.CODIGOEMPRESA and "
    "D.CHAVELCTOFISENT = I.CHAVELCTOFISENT where I.CODIGOEMPRESA = :e1 and I.CODIGOESTAB = :s1 and "
    "I.DATALCTOFIS <= :f1 and D.CANCELADA = '0' "
    "union all "
    "select I.CODIGOEMPRESA, I.CODIGOESTAB, I.CODIGOPRODUTO, I.DATALCTOFIS, 'B' ORIGEM, D.NUMERONF, D.ESPECIENF, "
    "D.SERIENF, D.SUBSERIENF, I.CODIGOCFOP, I.VALORTOTAL, I.VALORIPI, I.QUANTIDADE, I.CHAVELCTOFISSAI CHAVE, I.SEQ "
    "from LCTOFISSAIPRODUTO I join LCTOFISSAI D on D.CODIGOEMPRESA = I.CODIGOEMPRESA and "
    "D.CHAVELCTOFISSAI = I.CHAVELCTOFISSAI where I.CODIGOEMPRESA = :e2 and I.CODIGOESTAB = :s2 and "
    "I.DATALCTOFIS <= :f2 and D.CANCELADA = '0') M "
    "join PRODUTO P on P.CODIGOEMPRESA = M.CODIGOEMPRESA and P.CODIGOPRODUTO = M.CODIGOPRODUTO "
    "left join CFOP C on C.CODIGOEMPRESA = M.CODIGOEMPRESA and C.CODIGOESTAB = M.CODIGOESTAB and "
    "C.CODIGOCFOP = M.CODIGOCFOP "
    "order by M.CODIGOPRODUTO, M.DATALCTOFIS, M.ORIGEM, M.CHAVE, M.SEQ";

// One Calcular run makes three reads: the stock counts, the item lines of both sides, and the
// product table. The item lines are walked once, grouped by product, and each group builds its own
// running balance. Products are delivered last, because only that walk tells which of them moved
// in the range.
class TnFisDPListarMovimentoItem : public TnDMPowerParam {
 public:
  explicit TnFisDPListarMovimentoItem(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    // Compared with 1 in Calcular, so the default "0" and other values keep the lines whose
    // quantity is zero.
    DeclareParam("pFiltrarIndMov", ParamKind::Integer, "0");
    DeclareResult("nClientDataSet", {{"CodigoProduto", ftInteger},
                                     {"ReferenProduto", ftString, 30},
                                     {"DescrProduto", ftString, 100},
                                     {"UnidadeMedida", ftString, 6},
                                     {"CodigoNCM", ftString, 10},
                                     {"SaldoAnt", ftFloat}});
    DeclareResult("cdsMovimento", {{"NumeroNF", ftString, 20},
                                   {"EspecieNF", ftString, 5},
                                   {"SerieNF", ftString, 3},
                                   {"SubSerieNF", ftString, 3},
                                   {"DataLctoFis", ftDate},
                                   {"ContaCtb", ftString, 20},
                                   {"CodigoCFOP", ftString, 7},
                                   {"Origem", ftString, 1},
                                   {"TipoEstoque", ftString, 2},
                                   {"Valor", ftFloat},
                                   {"ValorIPI", ftFloat},
                                   {"Saldo", ftFloat},
                                   {"Quantidade", ftFloat},
                                   {"CodigoProduto", ftInteger}});
  }

 protected:
  void Calcular() override {
    const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
    const TDateTime inicio = Date("pDataInicial"), fim = Date("pDataFinal");
    const bool soComQuantidade = Integer("pFiltrarIndMov") == 1;
    TnClientDataSet* produtos = Result("nClientDataSet");
    TnClientDataSet* movimento = Result("cdsMovimento");
    // The display formats are set before the early returns below, so a result that stays empty
    // still carries the establishment's decimals.
    Formatar(produtos, movimento, empresa, estab);
    // A date value of zero stands for a date not given; without both ends there is no range, and
    // both results stay without rows.
    if (inicio.Value == 0 || fim.Value == 0) return;

    // The latest count of each product before the range.
    struct Contagem {
      TDateTime Data;
      double Quantidade = 0;
    };
    // The query sorts by product and date, so each later count overwrites the earlier one and the
    // map ends with the latest before the range. With counts on 30/11 and 31/12 and a range from
    // 01/01, the one of 31/12 remains. Dropping DATASALDO from the order would leave an arbitrary
    // count.
    std::map<int, Contagem> contagens;
    {
      std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
          "select CODIGOPRODUTO, DATASALDO, QUANTIDADE from ESTOQUEPRODUTO where CODIGOEMPRESA = :e and "
          "CODIGOESTAB = :s and DATASALDO < :d order by CODIGOPRODUTO, DATASALDO",
          VarArrayOf({empresa, estab, inicio})));
      for (c->First(); !c->Eof(); c->Next())
        contagens[c->Fields(0)->AsInteger()] = {DateOf(c->Fields(1)->AsDateTime()), c->Fields(2)->AsFloat()};
    }
    // The three values are given twice, once for each half of the union, in the order its
    // placeholders stand. The start of the range is not passed on purpose of the balance: lines
    // before it are needed to carry the count forward to the first day.
    std::unique_ptr<TnClientDataSet> m(
        Nutildb::ExecutarSQL(kMovimentos, VarArrayOf({empresa, estab, fim, empresa, estab, fim})));
    std::vector<int> moveram;
    std::map<int, double> saldosAnteriores;
    // No product has been opened yet; with moveu false, the first change of product adds nothing
    // to moveram.
    int produto = -1;
    double saldo = 0;
    bool moveu = false;
    for (m->First(); !m->Eof(); m->Next()) {
      const int codigo = m->Fields(0)->AsInteger();
      // Relies on the query's order by product. The change closes the previous product, noting it
      // if it had a line in the range, and restarts the balance from the new product's count, or
      // from zero.
      if (codigo != produto) {
        if (moveu) moveram.push_back(produto);
        produto = codigo;
        moveu = false;
        const auto it = contagens.find(codigo);
        saldo = it == contagens.end() ? 0 : it->second.Quantidade;
        saldosAnteriores[codigo] = saldo;
      }
      const double quantidade = m->Fields(12)->AsFloat();
      if (soComQuantidade && quantidade == 0) continue;
      const TDateTime data = DateOf(m->Fields(1)->AsDateTime());
      const auto it = contagens.find(codigo);
      // A count holds the stock at the end of its day, so lines of that same day are skipped too.
      // With a count of 10 on 31/12, an entry of 5 dated 31/12 leaves the balance at 10, while one
      // dated 02/01 makes it 15.
      if (it != contagens.end() && data <= it->second.Data) continue;  // counted already
      const bool entrada = m->Fields(2)->AsString() == "A";
      saldo += entrada ? quantidade : -quantidade;
      // Lines between the count and the range move the balance without being listed. Count 10 on
      // 31/12, entry 5 on 05/01, range from 10/01: SaldoAnt becomes 15, and an exit of 3 on 12/01
      // is then listed with Saldo 12.
      if (data < inicio) {
        saldosAnteriores[codigo] = saldo;
        continue;
      }
      // Set only here, so a product whose lines all fall before the range, or are all skipped, is
      // not delivered in nClientDataSet.
      moveu = true;
      movimento->Append();
      movimento->FieldByName("NumeroNF")->SetAsString(m->Fields(3)->AsString());
      movimento->FieldByName("EspecieNF")->SetAsString(m->Fields(4)->AsString());
      movimento->FieldByName("SerieNF")->SetAsString(m->Fields(5)->AsString());
      movimento->FieldByName("SubSerieNF")->SetAsString(m->Fields(6)->AsString());
      movimento->FieldByName("DataLctoFis")->SetAsDateTime(data);
      movimento->FieldByName("ContaCtb")->SetAsString(m->Fields(7)->AsString());
      movimento->FieldByName("CodigoCFOP")->SetAsString(m->Fields(8)->AsString());
      movimento->FieldByName("Origem")->SetAsString(entrada ? "A" : "B");
      movimento->FieldByName("TipoEstoque")->SetAsString(m->Fields(9)->AsString());
      movimento->FieldByName("Valor")->SetAsFloat(m->Fields(10)->AsFloat());
      movimento->FieldByName("ValorIPI")->SetAsFloat(m->Fields(11)->AsFloat());
      movimento->FieldByName("Saldo")->SetAsFloat(saldo);
      // The quantity goes out as stored, without the sign used for the balance; Origem tells the
      // direction.
      movimento->FieldByName("Quantidade")->SetAsFloat(quantidade);
      movimento->FieldByName("CodigoProduto")->SetAsInteger(codigo);
      movimento->Post();
    }
    // The loop closes a product when the next one begins, so the last one has to be closed here.
    if (moveu) moveram.push_back(produto);
    if (moveram.empty()) return;

    std::unique_ptr<TnClientDataSet> p(Nutildb::ExecutarSQL(
        "select CODIGOPRODUTO, REFERENPRODUTO, DESCRPRODUTO, UNIDADE, CODIGONCM from PRODUTO where CODIGOEMPRESA = :e "
        "order by CODIGOPRODUTO",
        VarArrayOf({empresa})));
    size_t i = 0;
    // A merge of two lists in ascending product code: moveram took its order from the movement
    // query, and this query sorts the same way. Each product is either the next one awaited or
    // passed over. The movement query joins PRODUTO by company and code, so an awaited code is
    // found here; changing either order would make the merge stop advancing and lose products.
    for (p->First(); !p->Eof() && i < moveram.size(); p->Next()) {
      const int codigo = p->Fields(0)->AsInteger();
      if (codigo != moveram[i]) continue;
      ++i;
      produtos->Append();
      produtos->FieldByName("CodigoProduto")->SetAsInteger(codigo);
      produtos->FieldByName("ReferenProduto")->SetAsString(p->Fields(1)->AsString());
      produtos->FieldByName("DescrProduto")->SetAsString(p->Fields(2)->AsString());
      produtos->FieldByName("UnidadeMedida")->SetAsString(p->Fields(3)->AsString());
      produtos->FieldByName("CodigoNCM")->SetAsString(p->Fields(4)->AsString());
      produtos->FieldByName("SaldoAnt")->SetAsFloat(saldosAnteriores[codigo]);
      produtos->Post();
    }
  }

 private:
  static void Formatar(TnClientDataSet* produtos, TnClientDataSet* movimento, int empresa, int estab) {
    // Without a company there is no establishment setting to look up, and the format falls back to
    // whole numbers.
    const int casas =
        empresa > 0 ? Nfisdmcontroleestab_u::ControleEstab()->AsInteger(empresa, estab, "QtdeCasaDecimal") : 0;
    // Three decimal places give "#,##0.000" and none gives "#,##0", without a trailing point. This
    // affects display only; the balances themselves are not rounded.
    const String formato = casas > 0 ? "#,##0." + String(static_cast<size_t>(casas), '0') : String("#,##0");
    produtos->FieldByName("SaldoAnt")->SetDisplayFormat(formato);
    movimento->FieldByName("Quantidade")->SetDisplayFormat(formato);
    movimento->FieldByName("Saldo")->SetDisplayFormat(formato);
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarMovimentoItem(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarMovimentoItem", Create), true);

}  // namespace
