// The fixed fiscal tables: the PIS/COFINS tax situations, and the return CFOPs read from the national CFOP table
// by description.
#include "host/fiscal/Nfissconsts.h"

namespace Nfissconsts {

const std::vector<String>& LstCSTCxIPI() {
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

const std::vector<String>& LstCSTCxICMS() {
  static const std::vector<String> lista = {
      "000 - Nacional - Tributada integralmente",
      "010 - Nacional - Tributada e com cobrança do ICMS por substituição tributária",
      "020 - Nacional - Com redução de base de cálculo",
      "030 - Nacional - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "040 - Nacional - Isenta",
      "041 - Nacional - Não tributada",
      "050 - Nacional - Suspensão",
      "051 - Nacional - Diferimento",
      "060 - Nacional - ICMS cobrado anteriormente por substituição tributária",
      "070 - Nacional - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "090 - Nacional - Outras",
      "100 - Estrangeira - Importação direta - Tributada integralmente",
      "110 - Estrangeira - Importação direta - Tributada e com cobrança do ICMS por substituição tributária",
      "120 - Estrangeira - Importação direta - Com redução de base de cálculo",
      "130 - Estrangeira - Importação direta - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "140 - Estrangeira - Importação direta - Isenta",
      "141 - Estrangeira - Importação direta - Não tributada",
      "150 - Estrangeira - Importação direta - Suspensão",
      "151 - Estrangeira - Importação direta - Diferimento",
      "160 - Estrangeira - Importação direta - ICMS cobrado anteriormente por substituição tributária",
      "170 - Estrangeira - Importação direta - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "190 - Estrangeira - Importação direta - Outras",
      "200 - Estrangeira - Adquirida no mercado interno - Tributada integralmente",
      "210 - Estrangeira - Adquirida no mercado interno - Tributada e com cobrança do ICMS por substituição tributária",
      "220 - Estrangeira - Adquirida no mercado interno - Com redução de base de cálculo",
      "230 - Estrangeira - Adquirida no mercado interno - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "240 - Estrangeira - Adquirida no mercado interno - Isenta",
      "241 - Estrangeira - Adquirida no mercado interno - Não tributada",
      "250 - Estrangeira - Adquirida no mercado interno - Suspensão",
      "251 - Estrangeira - Adquirida no mercado interno - Diferimento",
      "260 - Estrangeira - Adquirida no mercado interno - ICMS cobrado anteriormente por substituição tributária",
      "270 - Estrangeira - Adquirida no mercado interno - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "290 - Estrangeira - Adquirida no mercado interno - Outras",
  };
  return lista;
}

const std::vector<String>& LstCSTCxICMS_2013() {
  static const std::vector<String> lista = {
      "000 - Nacional - Tributada integralmente",
      "010 - Nacional - Tributada e com cobrança do ICMS por substituição tributária",
      "020 - Nacional - Com redução de base de cálculo",
      "030 - Nacional - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "040 - Nacional - Isenta",
      "041 - Nacional - Não tributada",
      "050 - Nacional - Suspensão",
      "051 - Nacional - Diferimento",
      "060 - Nacional - ICMS cobrado anteriormente por substituição tributária",
      "070 - Nacional - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "090 - Nacional - Outras",
      "100 - Estrangeira - Importação direta - Tributada integralmente",
      "110 - Estrangeira - Importação direta - Tributada e com cobrança do ICMS por substituição tributária",
      "120 - Estrangeira - Importação direta - Com redução de base de cálculo",
      "130 - Estrangeira - Importação direta - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "140 - Estrangeira - Importação direta - Isenta",
      "141 - Estrangeira - Importação direta - Não tributada",
      "150 - Estrangeira - Importação direta - Suspensão",
      "151 - Estrangeira - Importação direta - Diferimento",
      "160 - Estrangeira - Importação direta - ICMS cobrado anteriormente por substituição tributária",
      "170 - Estrangeira - Importação direta - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "190 - Estrangeira - Importação direta - Outras",
      "200 - Estrangeira - Adquirida no mercado interno - Tributada integralmente",
      "210 - Estrangeira - Adquirida no mercado interno - Tributada e com cobrança do ICMS por substituição tributária",
      "220 - Estrangeira - Adquirida no mercado interno - Com redução de base de cálculo",
      "230 - Estrangeira - Adquirida no mercado interno - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "240 - Estrangeira - Adquirida no mercado interno - Isenta",
      "241 - Estrangeira - Adquirida no mercado interno - Não tributada",
      "250 - Estrangeira - Adquirida no mercado interno - Suspensão",
      "251 - Estrangeira - Adquirida no mercado interno - Diferimento",
      "260 - Estrangeira - Adquirida no mercado interno - ICMS cobrado anteriormente por substituição tributária",
      "270 - Estrangeira - Adquirida no mercado interno - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "290 - Estrangeira - Adquirida no mercado interno - Outras",
      "300 - Nacional, importação de 40% a 70% - Tributada integralmente",
      "310 - Nacional, importação de 40% a 70% - Tributada e com cobrança do ICMS por substituição tributária",
      "320 - Nacional, importação de 40% a 70% - Com redução de base de cálculo",
      "330 - Nacional, importação de 40% a 70% - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "340 - Nacional, importação de 40% a 70% - Isenta",
      "341 - Nacional, importação de 40% a 70% - Não tributada",
      "350 - Nacional, importação de 40% a 70% - Suspensão",
      "351 - Nacional, importação de 40% a 70% - Diferimento",
      "360 - Nacional, importação de 40% a 70% - ICMS cobrado anteriormente por substituição tributária",
      "370 - Nacional, importação de 40% a 70% - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "390 - Nacional, importação de 40% a 70% - Outras",
      "400 - Nacional, processos produtivos básicos - Tributada integralmente",
      "410 - Nacional, processos produtivos básicos - Tributada e com cobrança do ICMS por substituição tributária",
      "420 - Nacional, processos produtivos básicos - Com redução de base de cálculo",
      "430 - Nacional, processos produtivos básicos - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "440 - Nacional, processos produtivos básicos - Isenta",
      "441 - Nacional, processos produtivos básicos - Não tributada",
      "450 - Nacional, processos produtivos básicos - Suspensão",
      "451 - Nacional, processos produtivos básicos - Diferimento",
      "460 - Nacional, processos produtivos básicos - ICMS cobrado anteriormente por substituição tributária",
      "470 - Nacional, processos produtivos básicos - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "490 - Nacional, processos produtivos básicos - Outras",
      "500 - Nacional, importação até 40% - Tributada integralmente",
      "510 - Nacional, importação até 40% - Tributada e com cobrança do ICMS por substituição tributária",
      "520 - Nacional, importação até 40% - Com redução de base de cálculo",
      "530 - Nacional, importação até 40% - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "540 - Nacional, importação até 40% - Isenta",
      "541 - Nacional, importação até 40% - Não tributada",
      "550 - Nacional, importação até 40% - Suspensão",
      "551 - Nacional, importação até 40% - Diferimento",
      "560 - Nacional, importação até 40% - ICMS cobrado anteriormente por substituição tributária",
      "570 - Nacional, importação até 40% - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "590 - Nacional, importação até 40% - Outras",
      "600 - Estrangeira direta, sem similar (CAMEX) - Tributada integralmente",
      "610 - Estrangeira direta, sem similar (CAMEX) - Tributada e com cobrança do ICMS por substituição tributária",
      "620 - Estrangeira direta, sem similar (CAMEX) - Com redução de base de cálculo",
      "630 - Estrangeira direta, sem similar (CAMEX) - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "640 - Estrangeira direta, sem similar (CAMEX) - Isenta",
      "641 - Estrangeira direta, sem similar (CAMEX) - Não tributada",
      "650 - Estrangeira direta, sem similar (CAMEX) - Suspensão",
      "651 - Estrangeira direta, sem similar (CAMEX) - Diferimento",
      "660 - Estrangeira direta, sem similar (CAMEX) - ICMS cobrado anteriormente por substituição tributária",
      "670 - Estrangeira direta, sem similar (CAMEX) - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "690 - Estrangeira direta, sem similar (CAMEX) - Outras",
      "700 - Estrangeira interna, sem similar (CAMEX) - Tributada integralmente",
      "710 - Estrangeira interna, sem similar (CAMEX) - Tributada e com cobrança do ICMS por substituição tributária",
      "720 - Estrangeira interna, sem similar (CAMEX) - Com redução de base de cálculo",
      "730 - Estrangeira interna, sem similar (CAMEX) - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "740 - Estrangeira interna, sem similar (CAMEX) - Isenta",
      "741 - Estrangeira interna, sem similar (CAMEX) - Não tributada",
      "750 - Estrangeira interna, sem similar (CAMEX) - Suspensão",
      "751 - Estrangeira interna, sem similar (CAMEX) - Diferimento",
      "760 - Estrangeira interna, sem similar (CAMEX) - ICMS cobrado anteriormente por substituição tributária",
      "770 - Estrangeira interna, sem similar (CAMEX) - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "790 - Estrangeira interna, sem similar (CAMEX) - Outras",
      "800 - Nacional, importação acima de 70% - Tributada integralmente",
      "810 - Nacional, importação acima de 70% - Tributada e com cobrança do ICMS por substituição tributária",
      "820 - Nacional, importação acima de 70% - Com redução de base de cálculo",
      "830 - Nacional, importação acima de 70% - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
      "840 - Nacional, importação acima de 70% - Isenta",
      "841 - Nacional, importação acima de 70% - Não tributada",
      "850 - Nacional, importação acima de 70% - Suspensão",
      "851 - Nacional, importação acima de 70% - Diferimento",
      "860 - Nacional, importação acima de 70% - ICMS cobrado anteriormente por substituição tributária",
      "870 - Nacional, importação acima de 70% - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
      "890 - Nacional, importação acima de 70% - Outras",
  };
  return lista;
}

const std::vector<String>& LstCSTCxISS() {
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
  static const std::vector<String> list = {"1410", "1411", "2410", "2411", "5410", "5411",
                                           "5412", "5413", "6410", "6411", "6412", "6413"};
  return list;
}

// The ST operation lists: parts of the ST block 11396 to 11424 of OPERACAOFIS.
const double ICMSSubTribut_Lst_AP[1] = {11421};
const double ICMSSubTribut_Lst_BA_Ent[3] = {11400, 11401, 11404};
const double ICMSSubTribut_Lst_CE[4] = {11400, 11401, 11402, 11404};
const double ICMSSubTribut_Lst_DF[12] = {11396, 11397, 11398, 11399, 11400, 11401,
                                         11402, 11403, 11404, 11405, 11406, 11407};
const double ICMSSubTribut_Lst_MA[2] = {11400, 11401};
const double ICMSSubTribut_MG[5] = {11400, 11401, 11402, 11403, 11404};
const double ICMSSubTribut_MT[1] = {11404};
const double ICMSSubTribut_Lst_PA[8] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403};
const double ICMSSubTribut_Lst_PB[6] = {11396, 11397, 11398, 11399, 11400, 11401};
const double ICMSSubTribut_Lst_PE[6] = {11400, 11401, 11402, 11403, 11404, 11405};
const double ICMSSubTribut_Lst_RN[4] = {11401, 11402, 11403, 11404};
const double ICMSSubTribut_RJ[1] = {11400};
const double ICMSSubTribut_Lst_RS[26] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404,
                                         11405, 11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413,
                                         11414, 11415, 11416, 11417, 11418, 11419, 11420, 11421};
const double ICMSSubTribut_Lst_SC[17] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404,
                                         11405, 11406, 11407, 11408, 11409, 11410, 11411, 11412};
const double ICMSSubTribut_Lst_SP[20] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404, 11405,
                                         11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413, 11414, 11415};
const double ICMSSubTribut_Lst_Padrao[29] = {11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404, 11405,
                                             11406, 11407, 11408, 11409, 11410, 11411, 11412, 11413, 11414, 11415,
                                             11416, 11417, 11418, 11419, 11420, 11421, 11422, 11423, 11424};
namespace {
std::vector<int> Faixa(std::initializer_list<std::pair<int, int>> faixas) {
  std::vector<int> out;
  for (auto [de, ate] : faixas)
    for (int c = de; c <= ate; ++c) out.push_back(c);
  return out;
}
}  // namespace

const std::vector<int>& LstCFOPTransporteSai() {
  static const std::vector<int> lista = Faixa({{5351, 5360}, {6351, 6360}, {7358, 7358}});
  return lista;
}
const std::vector<int>& LstCFOPEnergiaDistr() {
  static const std::vector<int> lista = Faixa({{5252, 5258}});
  return lista;
}
const std::vector<int>& LstCFOPComunicacao() {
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
  static const std::vector<int> lista = [] {
    std::vector<int> l;
    for (int op = 13001; op <= 13019; ++op) l.push_back(op);
    for (int op = 13036; op <= 13042; ++op) l.push_back(op);
    return l;
  }();
  return lista;
}

const std::vector<int>& Lst_Contr_Patronal_Natureza_Comercio() {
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
