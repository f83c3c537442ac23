// The fixed fiscal tables: the PIS/COFINS tax situations, and the return CFOPs read from the national CFOP table
// by description.
#include "host/fiscal/Nfissconsts.h"

#include <iterator>
#include <string>

namespace Nfissconsts {

// Supplies fixed tax situation, CFOP and fiscal operation codes as lookup lists. The list
// functions hand out a const reference to a function-local static, so a list is built on its first
// call, kept until the program ends and shared by later callers without copying; C++ makes that
// first build thread-safe. Most lists are written out literally, while the ICMS situations are
// combined from two small tables and the longer integer lists are expanded from inclusive ranges.
// The state operation lists are plain constant arrays instead, whose lengths are part of their
// declared types.
const std::vector<String>& LstCSTCxIPI() {
  // The codes jump from 05 to 49 and from 55 to 99, so a position is not a code: index 6 holds
  // "49" and index 13 holds "99". Entries stay below 50 and exits start at 50.
  static const std::vector<String> lista = {
      "00 - Entrada com Recuperação de Crédito", "01 - Entrada Tributada com Alíquota Zero",
      "02 - Entrada Isenta",                     "03 - Entrada Não Tributada",
      "04 - Entrada Imune",                      "05 - Entrada com Suspensão",
      "49 - Outras Entradas",                    "50 - Saída Tributada",
      "51 - Saída Tributada com Alíquota Zero",  "52 - Saída Isenta",
      "53 - Saída Não Tributada",                "54 - Saída Imune",
      "55 - Saída com Suspensão",                "99 - Outras Saídas"};
  return lista;
}

namespace {

// The ICMS situation is the goods' origin (one digit) followed by the tax situation (two): each list is every
// origin of its table with every situation, in that order.
const char* const kOrigemICMS[] = {
    "Nacional",
    "Estrangeira - Importação direta",
    "Estrangeira - Adquirida no mercado interno",
    "Nacional, importação de 40% a 70%",
    "Nacional, processos produtivos básicos",
    "Nacional, importação até 40%",
    "Estrangeira direta, sem similar (CAMEX)",
    "Estrangeira interna, sem similar (CAMEX)",
    "Nacional, importação acima de 70%",
};
// The codes are text so that the leading zero survives the concatenation in ListaCSTICMS: origin 0
// with "00" gives "000". The rows must stay in ascending order, because the generated lists are
// never sorted.
const char* const kSituacaoICMS[][2] = {
    {"00", "Tributada integralmente"},
    {"10", "Tributada e com cobrança do ICMS por substituição tributária"},
    {"20", "Com redução de base de cálculo"},
    {"30", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {"40", "Isenta"},
    {"41", "Não tributada"},
    {"50", "Suspensão"},
    {"51", "Diferimento"},
    {"60", "ICMS cobrado anteriormente por substituição tributária"},
    {"70", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {"90", "Outras"},
};

// Crosses the first origens rows of kOrigemICMS with the whole situation table. The index is not
// checked, so origens must not exceed the number of rows in kOrigemICMS. Zero gives an empty list.
std::vector<String> ListaCSTICMS(size_t origens) {
  std::vector<String> lista;
  // The origin is the outer loop, which keeps the three-digit codes ascending: 000 to 090, then
  // 100 to 190. With o = 1 and the row "10" the entry begins "110 - Estrangeira - Importação
  // direta - Tributada e com cobrança". The origin's row number is its digit, so reordering
  // kOrigemICMS would change the codes.
  for (size_t o = 0; o < origens; ++o)
    for (const auto& [codigo, texto] : kSituacaoICMS)
      lista.push_back(std::to_string(o) + codigo + " - " + kOrigemICMS[o] + " - " + texto);
  return lista;
}

}  // namespace

// Origins 0 to 2, the table before 2013.
const std::vector<String>& LstCSTCxICMS() {
  // Three origins by eleven situations give 33 entries, from 000 to 290.
  static const std::vector<String> lista = ListaCSTICMS(3);
  return lista;
}

// All nine origins give 99 entries, from 000 to 890. The first 33 are the same as those of
// LstCSTCxICMS, since both lists come from the same tables.
const std::vector<String>& LstCSTCxICMS_2013() {
  // Taking the size from the array means a row added to kOrigemICMS lengthens this list, while the
  // fixed 3 above leaves the older one as it is.
  static const std::vector<String> lista = ListaCSTICMS(std::size(kOrigemICMS));
  return lista;
}

const std::vector<String>& LstCSTCxISS() {
  // The codes run from 00 to 10 without a gap, so here the index equals the code.
  static const std::vector<String> lista = {
      "00 - Tributada no município",
      "01 - Tributada fora do município",
      "02 - Isenta",
      "03 - Imune",
      "04 - Não incidente",
      "05 - Exigibilidade suspensa por decisão judicial",
      "06 - Exigibilidade suspensa por processo administrativo",
      "07 - Exportação de serviço",
      "08 - Retida pelo tomador",
      "09 - Optante do Simples Nacional",
      "10 - Outras",
  };
  return lista;
}

const std::vector<String>& LstCSTCxPIS() {
  // The codes have gaps after 09, 49, 56, 67 and 75, so an entry has to be found by its two
  // leading digits and not by position: index 9 holds "49". Long descriptions are split into
  // adjacent literals that the language joins; a comma between the halves would turn one entry
  // into two.
  static const std::vector<String> lista = {
      "01 - Operação Tributável com Alíquota Básica",
      "02 - Operação Tributável com Alíquota Diferenciada",
      "03 - Operação Tributável com Alíquota por Unidade de Medida de Produto",
      "04 - Operação Tributável Monofásica - Revenda a Alíquota Zero",
      "05 - Operação Tributável por Substituição Tributária",
      "06 - Operação Tributável a Alíquota Zero",
      "07 - Operação Isenta da Contribuição",
      "08 - Operação sem Incidência da Contribuição",
      "09 - Operação com Suspensão da Contribuição",
      "49 - Outras Operações de Saída",
      "50 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
      "51 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno",
      "52 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação",
      "53 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno",
      "54 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
      "55 - Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação",
      "56 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e "
      "de Exportação",
      "60 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
      "61 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
      "Interno",
      "62 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação",
      "63 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
      "Interno",
      "64 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
      "Exportação",
      "65 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
      "Exportação",
      "66 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
      "Interno e de Exportação",
      "67 - Crédito Presumido - Outras Operações",
      "70 - Operação de Aquisição sem Direito a Crédito",
      "71 - Operação de Aquisição com Isenção",
      "72 - Operação de Aquisição com Suspensão",
      "73 - Operação de Aquisição a Alíquota Zero",
      "74 - Operação de Aquisição sem Incidência da Contribuição",
      "75 - Operação de Aquisição por Substituição Tributária",
      "98 - Outras Operações de Entrada",
      "99 - Outras Operações"};
  return lista;
}

const std::vector<String>& LstCFOPDevolucao() {
  // Codes are four digits of text without the dot, in ascending order. The 2xxx group repeats the
  // 1xxx group with another first digit, and 6xxx repeats 5xxx, so a change to one normally
  // concerns its twin; the 3xxx and 7xxx groups do not mirror each other.
  static const std::vector<String> list = {
      // Entries: returns of sales, of transfers, of goods sent for export, of fixed assets, fuel and consignment.
      "1201", "1202", "1203", "1204", "1208", "1209", "1212", "1410", "1411", "1503", "1504", "1505", "1506", "1553",
      "1660", "1661", "1662", "1918", "1919",  //
      "2201", "2202", "2203", "2204", "2208", "2209", "2212", "2410", "2411", "2503", "2504", "2505", "2506", "2553",
      "2660", "2661", "2662", "2918", "2919",  //
      "3201", "3202", "3211", "3212", "3503", "3553",
      // Exits: returns of purchases, of transfers received, of goods received for export, fixed assets, goods for
      // use, fuel, consignment, containers.
      "5201", "5202", "5208", "5209", "5210", "5410", "5411", "5412", "5413", "5503", "5553", "5556", "5660", "5661",
      "5662", "5918", "5919", "5921",  //
      "6201", "6202", "6208", "6209", "6210", "6410", "6411", "6412", "6413", "6503", "6553", "6556", "6660", "6661",
      "6662", "6918", "6919", "6921",  //
      "7201", "7202", "7210", "7211", "7212", "7553", "7556"};
  return list;
}

const std::vector<String>& LstCFOPDevolucaoSubTribut() {
  // Every code here also stands in LstCFOPDevolucao, and an addition has to go into both to keep
  // this a subset. There are no 3xxx or 7xxx codes.
  static const std::vector<String> list = {"1410", "1411", "2410", "2411", "5410", "5411",
                                           "5412", "5413", "6410", "6411", "6412", "6413"};
  return list;
}

// The ST operation lists: parts of the ST block 11396 to 11424 of OPERACAOFIS.
const double ICMSSubTribut_Lst_AP[1] = {11421};
// Not a continuous range: 11402 and 11403 are left out, so testing between the first and last
// element would accept too much.
const double ICMSSubTribut_Lst_BA_Ent[3] = {11400, 11401, 11404};
// Skips 11403.
const double ICMSSubTribut_Lst_CE[4] = {11400, 11401, 11402, 11404};
// The arrays that start at 11396 (DF, PA, PB, RS, SC and SP) are leading parts of the default
// list. As callers may read just the first elements, the order matters as much as the content.
const double ICMSSubTribut_Lst_DF[12] = {11396, 11397, 11398, 11399, 11400, 11401,
                                         11402, 11403, 11404, 11405, 11406, 11407};
const double ICMSSubTribut_Lst_MA[2] = {11400, 11401};
const double ICMSSubTribut_MG[5] = {11400, 11401, 11402, 11403, 11404};
const double ICMSSubTribut_MT[1] = {11404};
const double ICMSSubTribut_Lst_PA[8] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403};
const double ICMSSubTribut_Lst_PB[6] = {11396, 11397, 11398, 11399, 11400, 11401};
const double ICMSSubTribut_Lst_PE[6] = {11400, 11401, 11402, 11403, 11404, 11405};
// Starts at 11401, unlike the other short lists beginning at 11400, so its first element is a
// different operation.
const double ICMSSubTribut_Lst_RN[4] = {11401, 11402, 11403, 11404};
const double ICMSSubTribut_RJ[1] = {11400};
const double ICMSSubTribut_Lst_RS[26] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404,
                                         11405, 11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413,
                                         11414, 11415, 11416, 11417, 11418, 11419, 11420, 11421};
const double ICMSSubTribut_Lst_SC[17] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404,
                                         11405, 11406, 11407, 11408, 11409, 11410, 11411, 11412};
const double ICMSSubTribut_Lst_SP[20] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404, 11405,
                                         11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413, 11414, 11415};
// The values are whole numbers far below the limit of exact integers in a double, so comparing
// them with == is reliable.
const double ICMSSubTribut_Lst_Padrao[29] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404, 11405,
                                             11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413, 11414, 11415,
                                             11416, 11417, 11418, 11419, 11420, 11421, 11422, 11423, 11424};
namespace {
// Expands pairs of first and last code, both ends included, in the order given. A pair whose first
// code is greater than its last adds nothing, and overlapping pairs would leave duplicates, since
// nothing is sorted or merged.
std::vector<int> Faixa(std::initializer_list<std::pair<int, int>> faixas) {
  std::vector<int> out;
  for (auto [de, ate] : faixas)
    for (int c = de; c <= ate; ++c) out.push_back(c);
  return out;
}
}  // namespace

const std::vector<int>& LstCFOPTransporteSai() {
  // Yields 10 + 10 + 1 = 21 codes; the pair {7358, 7358} is how a single code is written.
  static const std::vector<int> lista = Faixa({{5351, 5360}, {6351, 6360}, {7358, 7358}});
  return lista;
}
const std::vector<int>& LstCFOPEnergiaDistr() {
  // Seven codes, all in the 5xxx group.
  static const std::vector<int> lista = Faixa({{5252, 5258}});
  return lista;
}
const std::vector<int>& LstCFOPComunicacao() {
  // Yields 7 + 7 + 1 = 15 codes.
  static const std::vector<int> lista = Faixa({{5301, 5307}, {6301, 6307}, {7301, 7301}});
  return lista;
}
const std::vector<int>& LstCFOPMunicSai() {
  static const std::vector<int> lista = {5103, 5104, 5904};
  return lista;
}
const std::vector<int>& LstCFOPEnergiaGeracao() {
  static const std::vector<int> lista = {5251, 6251, 7251};
  return lista;
}
const std::vector<int>& LstCFOPMunicEnt() {
  static const std::vector<int> lista = {1414, 1415, 1904};
  return lista;
}

const std::vector<int>& Lst_Contr_Patronal_Natureza_PrestServico() {
  // The lambda is called on the spot, so the list is filled once and can still be const. It holds
  // 19 + 7 = 26 operations.
  static const std::vector<int> lista = [] {
    std::vector<int> l;
    for (int op = 13001; op <= 13019; ++op) l.push_back(op);
    for (int op = 13036; op <= 13042; ++op) l.push_back(op);
    return l;
  }();
  return lista;
}

const std::vector<int>& Lst_Contr_Patronal_Natureza_Comercio() {
  // Yields 7 + 9 + 3 = 19 operations. The first, 13043, follows directly on the last of the
  // services list, 13042, so the two lists share no operation; moving either bound could book one
  // under both.
  static const std::vector<int> lista = [] {
    std::vector<int> l;
    for (int op = 13043; op <= 13049; ++op) l.push_back(op);
    for (int op = 13053; op <= 13061; ++op) l.push_back(op);
    for (int op = 13063; op <= 13065; ++op) l.push_back(op);
    return l;
  }();
  return lista;
}

}  // namespace Nfissconsts
