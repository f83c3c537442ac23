// The demo office: companies 1, 2 and 4 with their establishments in SP, RS, SC, GO, AL, DF, PB, RN, CE, BA, TO,
// MT, MA, ES and PE, their parties, CFOPs, options, book controls and a year of entries and exits with CFOP, tax
// and item lines. Everything derives from fixed seeds, amounts are computed in cents so that lines add up to their
// documents to the cent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

namespace fisdb {
namespace {

using namespace demo;

// ---------------------------------------------------------------------------------------------------
// Reference data
// ---------------------------------------------------------------------------------------------------

struct StateDef {
  const char* Uf;
  const char* Name;
  int Ibge;
  const char* Region;  // N, NE, CO, SE, S
  // A percentage, 18 meaning 18%. MakeDocument charges it on operations inside the state and uses
  // it for ICMS ST, and WriteAssessmentTotals takes the difference between it and the invoiced
  // rate for sales to consumers of other states.
  double InternalRate;
};

// StateOf falls back on a fixed position in this table, so the row order matters: São Paulo has to
// stay at index 24 (counting from 0). A state inserted above it would silently change the
// fallback.
const StateDef kStates[] = {
    {"AC", "Acre", 12, "N", 19},
    {"AL", "Alagoas", 27, "NE", 19},
    {"AP", "Amapá", 16, "N", 18},
    {"AM", "Amazonas", 13, "N", 20},
    {"BA", "Bahia", 29, "NE", 20.5},
    {"CE", "Ceará", 23, "NE", 20},
    {"DF", "Distrito Federal", 53, "CO", 20},
    {"ES", "Espírito Santo", 32, "SE", 17},
    {"GO", "Goiás", 52, "CO", 19},
    {"MA", "Maranhão", 21, "NE", 23},
    {"MT", "Mato Grosso", 51, "CO", 17},
    {"MS", "Mato Grosso do Sul", 50, "CO", 17},
    {"MG", "Minas Gerais", 31, "SE", 18},
    {"PA", "Pará", 15, "N", 19},
    {"PB", "Paraíba", 25, "NE", 20},
    {"PR", "Paraná", 41, "S", 19.5},
    {"PE", "Pernambuco", 26, "NE", 20.5},
    {"PI", "Piauí", 22, "NE", 22.5},
    {"RJ", "Rio de Janeiro", 33, "SE", 20},
    {"RN", "Rio Grande do Norte", 24, "NE", 20},
    {"RS", "Rio Grande do Sul", 43, "S", 17},
    {"RO", "Rondônia", 11, "N", 19.5},
    {"RR", "Roraima", 14, "N", 20},
    {"SC", "Santa Catarina", 42, "S", 17},
    {"SP", "São Paulo", 35, "SE", 18},
    {"SE", "Sergipe", 28, "NE", 19},
    {"TO", "Tocantins", 17, "N", 20},
};

// The lookup does not fail on an unknown code. "EX", the state of the party abroad, is not in the
// table and would come back as São Paulo, which is why callers that can meet it test for "EX"
// first, as MakeDocument and the DIFAL step of WriteAssessmentTotals do.
const StateDef& StateOf(const String& uf) {
  for (const StateDef& s : kStates)
    if (uf == s.Uf) return s;
  return kStates[24];  // SP
}

// The interstate ICMS rate: 7% from the South and Southeast (but ES) to the other regions, 12% otherwise.
double InterstateRate(const String& from, const String& to) {
  const StateDef& o = StateOf(from);
  const StateDef& d = StateOf(to);
  // Espírito Santo belongs to region SE in the table but counts with the other regions on both
  // sides of the rule. São Paulo to Bahia gives 7, São Paulo to Espírito Santo 7, São Paulo to Rio
  // Grande do Sul 12, Espírito Santo to Bahia 12 and Bahia to São Paulo 12.
  const bool southSoutheast = (String(o.Region) == "S" || String(o.Region) == "SE") && from != "ES";
  const bool toOthers = String(d.Region) == "N" || String(d.Region) == "NE" || String(d.Region) == "CO" || to == "ES";
  return southSoutheast && toOthers ? 7 : 12;
}

struct MunicDef {
  const char* Uf;
  int Code;
  const char* Name;
};

const MunicDef kMunics[] = {
    {"SP", 3550308, "São Paulo"},     {"SP", 3509502, "Campinas"},
    {"SP", 3518800, "Guarulhos"},     {"SP", 3548708, "São Bernardo do Campo"},
    {"SP", 3552205, "Sorocaba"},      {"RS", 4314902, "Porto Alegre"},
    {"RS", 4305108, "Caxias do Sul"}, {"RS", 4304606, "Canoas"},
    {"RS", 4314407, "Pelotas"},       {"SC", 4209102, "Joinville"},
    {"SC", 4205407, "Florianópolis"}, {"SC", 4202404, "Blumenau"},
    {"SC", 4204202, "Chapecó"},       {"MG", 3106200, "Belo Horizonte"},
    {"MG", 3170206, "Uberlândia"},    {"PR", 4106902, "Curitiba"},
    {"PR", 4113700, "Londrina"},      {"RJ", 3304557, "Rio de Janeiro"},
    {"GO", 5208707, "Goiânia"},       {"BA", 2927408, "Salvador"},
    {"PE", 2611606, "Recife"},        {"AM", 1302603, "Manaus"},
    {"ES", 3205309, "Vitória"},       {"DF", 5300108, "Brasília"},
    {"CE", 2304400, "Fortaleza"},     {"PA", 1501402, "Belém"},
    {"AL", 2704302, "Maceió"},        {"AL", 2700300, "Arapiraca"},
    {"GO", 5201108, "Anápolis"},      {"PB", 2507507, "João Pessoa"},
    {"RN", 2408102, "Natal"},         {"TO", 1721000, "Palmas"},
    {"MT", 5103403, "Cuiabá"},        {"MA", 2111300, "São Luís"},
    {"PE", 2604106, "Caruaru"},       {"AP", 1600303, "Macapá"},
    {"RO", 1100205, "Porto Velho"},
    {"MS", 5002704, "Campo Grande"},
    {"AP", 1600600, "Santana"},
};

// Municipalities are matched by name alone, without the state, so two rows of the same name would
// both resolve to the first. Each name that kEstabs uses has to be in kMunics, because
// WriteCompanies stores the result directly, where the party rows pass it through IntOrNull.
int MunicOf(const char* name) {
  for (const MunicDef& m : kMunics)
    if (String(name) == m.Name) return m.Code;
  // The party abroad has an empty municipality name and ends here.
  return 0;
}

// Parties. Kind: S supplier, C customer, T carrier, R rural producer, F final consumer, X abroad.
enum PartyFlags { kIndustry = 1, kFerragens = 2, kFood = 4 };

// The three trailing switches decide in which pass of WriteDocuments a party can be drawn. They
// exist because PickParty draws from the list of fitting parties: one more candidate visible to
// the first pass would change the draw, and with it the documents already settled for the older
// establishments.
struct PartyDef {
  const char* Name;
  char Kind;
  int TipoInscr;  // 1 CPF, 2 CNPJ, 4 state registration only, 5 none
  const char* Uf;
  const char* Munic;
  // A bit set of PartyFlags. kFerragens and kFood are the lines of business matched by PickParty.
  // kIndustry makes a supplier's invoices carry IPI in MakeDocument, so a supplier without it
  // sends the same goods free of IPI.
  int Flags;
  // Whether the party is an ICMS taxpayer. It decides three things: whether WriteParties draws a
  // state registration, which customers suit a sale to a final consumer (CFOP ending in 108), and
  // the CONTRIBUINTE column of the exits, from which the DIFAL is worked out.
  bool Contribuinte;
  bool Later = false;   // only the documents booked after the others pick it (see "Later establishments")
  bool Seeded = false;  // only the establishments booked from a seed of their own pick it
  bool Local = false;   // only the establishments of its own state pick it
};

// The position in this table is the party's identity: Document::Party holds the index and the
// database code is the index plus one. WriteParties also draws the registration numbers row by row
// from one stream, so a row inserted in the middle renumbers and changes every party after it. Add
// new rows at the end, with Later or Seeded set if the older documents are to stay the same.
const PartyDef kParties[] = {
    {"Aços Paulista Distribuidora Ltda", 'S', 2, "SP", "São Paulo", kFerragens, true},
    {"Metalúrgica Guarulhos S.A.", 'S', 2, "SP", "Guarulhos", kIndustry | kFerragens, true},
    {"Plásticos Sorocaba Indústria Ltda", 'S', 2, "SP", "Sorocaba", kIndustry | kFerragens, true},
    {"Tintas Campinas Comércio de Tintas Ltda", 'S', 2, "SP", "Campinas", kFerragens, true},
    {"Embalagens ABC Ltda", 'S', 2, "SP", "São Bernardo do Campo", kIndustry | kFerragens | kFood, true},
    {"Siderúrgica Mineira S.A.", 'S', 2, "MG", "Belo Horizonte", kIndustry | kFerragens, true},
    {"Cerealista Triângulo Ltda", 'S', 2, "MG", "Uberlândia", kFood, true},
    {"Madeireira Paraná Ltda", 'S', 2, "PR", "Curitiba", kIndustry | kFerragens, true},
    {"Distribuidora Londrinense de Alimentos Ltda", 'S', 2, "PR", "Londrina", kFood, true},
    {"Transportes Gaúcho Ltda", 'T', 2, "RS", "Porto Alegre", 0, true},
    {"Vinícola Serra Gaúcha Ltda", 'S', 2, "RS", "Caxias do Sul", kIndustry | kFood, true},
    {"Couros Pelotas Indústria Ltda", 'S', 2, "RS", "Pelotas", kIndustry | kFerragens, true},
    {"Têxtil Blumenau S.A.", 'S', 2, "SC", "Blumenau", kIndustry | kFerragens, true},
    {"Frigorífico Oeste Catarinense Ltda", 'S', 2, "SC", "Chapecó", kIndustry | kFood, true},
    {"Cervejaria Ilha Bela Ltda", 'S', 2, "SC", "Florianópolis", kIndustry | kFood, true},
    {"Eletrônicos Manaus Indústria Ltda", 'S', 2, "AM", "Manaus", kIndustry | kFerragens, true},
    {"Cacau Bahia Alimentos Ltda", 'S', 2, "BA", "Salvador", kIndustry | kFood, true},
    {"Usina Açucareira Pernambuco S.A.", 'S', 2, "PE", "Recife", kIndustry | kFood, true},
    {"Café Capixaba Exportadora Ltda", 'S', 2, "ES", "Vitória", kFood, true},
    {"Papelaria Central do Brasil Ltda", 'S', 2, "DF", "Brasília", kFerragens | kFood, true},
    {"Fertilizantes Goiás Ltda", 'S', 2, "GO", "Goiânia", kIndustry | kFood, true},
    {"Óleos Vegetais Ceará Ltda", 'S', 2, "CE", "Fortaleza", kIndustry | kFood, true},
    {"Pescados do Pará Ltda", 'S', 2, "PA", "Belém", kFood, true},
    {"Indústria Química Fluminense S.A.", 'S', 2, "RJ", "Rio de Janeiro", kIndustry | kFerragens, true},
    {"Transportadora Rápido Paulista Ltda", 'T', 2, "SP", "Campinas", 0, true},
    {"Transportes Catarinense Ltda", 'T', 2, "SC", "Joinville", 0, true},
    {"Supermercado Bom Preço Ltda", 'C', 2, "SP", "São Paulo", kFood | kFerragens, true},
    {"Mercado Vila Nova Ltda", 'C', 2, "SP", "Campinas", kFood, true},
    {"Loja de Ferragens Gaúcha Ltda", 'C', 2, "RS", "Canoas", kFerragens, true},
    {"Comercial Porto Alegre de Utilidades Ltda", 'C', 2, "RS", "Porto Alegre", kFerragens | kFood, true},
    {"Atacadista Joinvilense Ltda", 'C', 2, "SC", "Joinville", kFood | kFerragens, true},
    {"Construtora Litoral Norte Ltda", 'C', 2, "SC", "Florianópolis", kFerragens, true},
    {"Rede Mineira de Supermercados S.A.", 'C', 2, "MG", "Belo Horizonte", kFood | kFerragens, true},
    {"Casa do Construtor Curitiba Ltda", 'C', 2, "PR", "Curitiba", kFerragens, true},
    {"Distribuidora Carioca Ltda", 'C', 2, "RJ", "Rio de Janeiro", kFood | kFerragens, true},
    {"Atacado Nordeste Ltda", 'C', 2, "BA", "Salvador", kFood | kFerragens, true},
    {"Comércio Recifense de Alimentos Ltda", 'C', 2, "PE", "Recife", kFood, true},
    {"Mercantil Goiano Ltda", 'C', 2, "GO", "Goiânia", kFood | kFerragens, true},
    {"Ferragens Paulistana", 'C', 4, "SP", "Guarulhos", kFerragens, true},
    {"Prefeitura Municipal de Joinville", 'C', 2, "SC", "Joinville", kFerragens | kFood, false},
    {"João da Silva Pereira", 'C', 1, "SP", "Sorocaba", kFerragens | kFood, false},
    {"Maria Aparecida Santos", 'C', 1, "RS", "Pelotas", kFerragens | kFood, false},
    {"Carlos Eduardo Souza", 'C', 1, "MG", "Uberlândia", kFerragens | kFood, false},
    {"Sítio Boa Esperança - José Antunes", 'R', 1, "RS", "Caxias do Sul", kFood, true},
    {"Fazenda Santa Clara - Antônio Ribeiro", 'R', 1, "SC", "Chapecó", kFood, true},
    {"Consumidor Final", 'F', 5, "SP", "Campinas", kFood, false},
    {"Global Hardware Trading Co.", 'X', 5, "EX", "", kFerragens, false},
    {"Distribuidora de Ferragens Centro-Oeste Ltda", 'S', 2, "GO", "Goiânia", kFerragens, true, true},
    {"Casa das Ferragens Anapolina Ltda", 'C', 2, "GO", "Anápolis", kFerragens, true, true},
    {"Transportadora Cerrado Ltda", 'T', 2, "GO", "Goiânia", 0, true, true},
    {"Laticínios Vale do Mundaú Ltda", 'S', 2, "AL", "Arapiraca", kIndustry | kFood, true, true},
    {"Distribuidora Alagoana de Alimentos Ltda", 'S', 2, "AL", "Maceió", kFood, true, true},
    {"Supermercado Pajuçara Ltda", 'C', 2, "AL", "Maceió", kFood, true, true},
    {"Mercadinho Jatiúca Ltda", 'C', 2, "AL", "Maceió", kFood, true, true},
    {"Transportes Litoral Alagoano Ltda", 'T', 2, "AL", "Maceió", 0, true, true},
    {"Sítio Riacho Doce - Maria das Dores Albuquerque Cavalcanti", 'R', 1, "AL", "Arapiraca", kFood, true, true},
    {"Supermercado Vale do Itajaí Ltda", 'C', 2, "SC", "Blumenau", kFood, true, true},
    {"Comercial Candango de Ferragens Ltda", 'C', 2, "DF", "Brasília", kFerragens, true, true, true},
    {"Distribuidora Paraibana de Ferragens Ltda", 'S', 2, "PB", "João Pessoa", kFerragens, true, true, true, true},
    {"Casa do Construtor Tambaú Ltda", 'C', 2, "PB", "João Pessoa", kFerragens, true, true, true, true},
    {"Ferragens Potiguar Distribuidora Ltda", 'S', 2, "RN", "Natal", kFerragens, true, true, true, true},
    {"Materiais de Construção Ponta Negra Ltda", 'C', 2, "RN", "Natal", kFerragens, true, true, true, true},
    {"Comercial Cearense de Ferragens Ltda", 'C', 2, "CE", "Fortaleza", kFerragens, true, true, true, true},
    {"Distribuidora Baiana de Ferragens Ltda", 'S', 2, "BA", "Salvador", kFerragens, true, true, true, true},
    {"Construtora Recôncavo Ltda", 'C', 2, "BA", "Salvador", kFerragens, true, true, true, true},
    {"Ferragens Tocantins Distribuidora Ltda", 'S', 2, "TO", "Palmas", kFerragens, true, true, true, true},
    {"Materiais de Construção Palmas Ltda", 'C', 2, "TO", "Palmas", kFerragens, true, true, true, true},
    {"Atacado Cuiabano de Ferragens Ltda", 'S', 2, "MT", "Cuiabá", kFerragens, true, true, true, true},
    {"Agropecuária Pantanal Ltda", 'C', 2, "MT", "Cuiabá", kFerragens, true, true, true, true},
    {"Distribuidora Maranhense de Metais Ltda", 'S', 2, "MA", "São Luís", kFerragens, true, true, true, true},
    {"Casa do Construtor Ludovicense Ltda", 'C', 2, "MA", "São Luís", kFerragens, true, true, true, true},
    {"Metalúrgica Capixaba Ltda", 'S', 2, "ES", "Vitória", kFerragens, true, true, true, true},
    {"Comercial Vitória de Ferragens Ltda", 'C', 2, "ES", "Vitória", kFerragens, true, true, true, true},
    // The rural producer the Curitiba establishment buys from.
    {"Chácara Recanto Verde - João Kowalski", 'R', 1, "PR", "Curitiba", kFood, true, false, true, true},
    {"Distribuidora Amapaense de Ferragens Ltda", 'S', 2, "AP", "Macapá", kFerragens, true, true, true, true},
    {"Casa do Construtor Macapá Ltda", 'C', 2, "AP", "Macapá", kFerragens, true, true, true, true},
    {"Ferragens Paraense Distribuidora Ltda", 'S', 2, "PA", "Belém", kFerragens, true, true, true, true},
    {"Materiais de Construção Nazaré Ltda", 'C', 2, "PA", "Belém", kFerragens, true, true, true, true},
    // The rural producers the Rio de Janeiro and Porto Velho establishments buy from.
    {"Sítio Boa Esperança - Antônio Ferreira Lima", 'R', 1, "RJ", "Rio de Janeiro", kFood, true, false, true, true},
    {"Fazenda Madeira Mamoré - Josué Nascimento", 'R', 1, "RO", "Porto Velho", kFood, true, false, true, true},
    {"Distribuidora Rondoniense de Alimentos Ltda", 'S', 2, "RO", "Porto Velho", kFood, true, false, true, true},
    {"Supermercado Madeira Ltda", 'C', 2, "RO", "Porto Velho", kFood, true, false, true, true},
    // The parties of the Belo Horizonte and Campo Grande establishments within their states.
    {"Sítio Vale do Paraopeba - Geraldo Andrade", 'R', 1, "MG", "Uberlândia", kFood, true, false, true, true},
    {"Fazenda Três Lagoas - Ana Paula Ferreira", 'R', 1, "MS", "Campo Grande", kFood, true, false, true, true},
    {"Cerealista Pantaneira Ltda", 'S', 2, "MS", "Campo Grande", kFood, true, false, true, true},
    {"Supermercados Campo-Grandense Ltda", 'C', 2, "MS", "Campo Grande", kFood, true, false, true, true},
    // The rural producer the Santana establishment buys from within its state.
    {"Sítio Igarapé da Fortaleza - Raimundo Pantoja", 'R', 1, "AP", "Santana", kFood, true, false, true, true},
};
constexpr int kPartyCount = static_cast<int>(sizeof(kParties) / sizeof(kParties[0]));

// Number of digits drawn for a state registration, for parties and establishments alike. The
// length feeds the random stream, so changing it for one state also changes the numbers drawn for
// the rows that follow.
int StateRegistrationLength(const String& uf) {
  if (uf == "SP") return 12;
  if (uf == "MG") return 13;
  if (uf == "SC" || uf == "AL") return 9;
  return 10;
}

// One row per CFOP the demo can book. A scenario names only the internal form, so each form it can
// turn into (1101 and 2101, 5102 and 6102) needs a row of its own here.
struct CfopDef {
  int Code;
  const char* Descr;
  // Together with the establishment's own IPI assessment this becomes CFOP.APURAIPI, and
  // WriteIpiAssessment adds up only the lines whose CFOP has it set. A purchase for use or
  // consumption (1556) can have an IPI line and still stay out of the assessment.
  bool IpiBook;  // enters the IPI assessment of an establishment that assesses IPI
  const char* Account;
};

// Descriptions fit in 50 characters (the CFOP tables of the IPI listings hold 50).
const CfopDef kCfops[] = {
    {1101, "Compra para industrialização", true, "1.1.4.01"},
    {1102, "Compra para comercialização", false, "1.1.4.02"},
    {1201, "Devolução de venda de produção do estabelecimento", true, "3.1.2.01"},
    {1202, "Devolução de venda de mercadoria de terceiros", false, "3.1.2.02"},
    {1352, "Aquisição de transporte por estab. industrial", false, "4.1.3.01"},
    {1353, "Aquisição de transporte por estab. comercial", false, "4.1.3.01"},
    {1403, "Compra para comercialização com ST", false, "1.1.4.02"},
    {1551, "Compra de bem para o ativo imobilizado", false, "1.2.3.01"},
    {1556, "Compra de material para uso ou consumo", false, "4.1.2.05"},
    {1910, "Entrada de bonificação, doação ou brinde", false, "1.1.4.02"},
    {1949, "Outra entrada não especificada", false, "1.1.9.99"},
    {2101, "Compra para industrialização", true, "1.1.4.01"},
    {2102, "Compra para comercialização", false, "1.1.4.02"},
    {2201, "Devolução de venda de produção do estabelecimento", true, "3.1.2.01"},
    {2202, "Devolução de venda de mercadoria de terceiros", false, "3.1.2.02"},
    {2352, "Aquisição de transporte por estab. industrial", false, "4.1.3.01"},
    {2353, "Aquisição de transporte por estab. comercial", false, "4.1.3.01"},
    {2403, "Compra para comercialização com ST", false, "1.1.4.02"},
    {2556, "Compra de material para uso ou consumo", false, "4.1.2.05"},
    {2949, "Outra entrada não especificada", false, "1.1.9.99"},
    {5101, "Venda de produção do estabelecimento", true, "3.1.1.01"},
    {5102, "Venda de mercadoria adquirida de terceiros", false, "3.1.1.02"},
    {5201, "Devolução de compra para industrialização", true, "1.1.4.01"},
    {5202, "Devolução de compra para comercialização", false, "1.1.4.02"},
    {5401, "Venda de produção com ST (substituto)", true, "3.1.1.01"},
    {5403, "Venda de merc. de terceiros com ST (substituto)", false, "3.1.1.02"},
    {5405, "Venda de mercadoria com ST (substituído)", false, "3.1.1.02"},
    {5910, "Remessa em bonificação, doação ou brinde", true, "4.1.9.01"},
    {5949, "Outra saída não especificada", false, "1.1.9.99"},
    {6101, "Venda de produção do estabelecimento", true, "3.1.1.01"},
    {6102, "Venda de mercadoria adquirida de terceiros", false, "3.1.1.02"},
    {6108, "Venda a não contribuinte de outra UF", true, "3.1.1.02"},
    {6201, "Devolução de compra para industrialização", true, "1.1.4.01"},
    {6202, "Devolução de compra para comercialização", false, "1.1.4.02"},
    {6401, "Venda de produção com ST (substituto)", true, "3.1.1.01"},
    {6949, "Outra saída não especificada", false, "1.1.9.99"},
    {7101, "Venda de produção do estabelecimento (exportação)", true, "3.1.1.03"},
    {3102, "Compra para comercialização (importação)", false, "1.1.4.02"},
    {6403, "Venda de merc. de terceiros com ST (substituto)", false, "3.1.1.02"},
};

// A missing code is an error and not a default: WriteOptionsAndBooks asks for every form of every
// scenario and WriteDocument for every line it stores. A new scenario without its catalogue rows
// therefore stops the demo, and CreateDemo rolls everything back.
const CfopDef& CfopOf(int code) {
  for (const CfopDef& c : kCfops)
    if (c.Code == code) return c;
  throw Exception("Demo: CFOP " + IntToStr(code) + " not in the catalog");
}

// Products. Category: R raw material, P own production, G goods for resale, U use and consumption.
struct ProductDef {
  int Company;
  int Code;
  const char* Descr;
  const char* Ncm;
  const char* Unit;
  // Selects the products a scenario may put on a document. P and R also bring the IPI columns into
  // play at an establishment that assesses IPI, even where no IPI is charged.
  char Category;
  double AliqIpi;
  // MakeDocument draws the unit price between the two for each item, so 450 and 890 mean from 4.50
  // to 8.90.
  Cents MinPrice, MaxPrice;  // unit price range in cents
  // Scenarios with ST prefer products with this flag and the others prefer those without. The ST
  // amounts themselves are computed only when the scenario has an ST line and the product has the
  // flag.
  bool St;                   // goods under ICMS ST
  // Applied only to operations inside São Paulo. Rice carries 7: the Campinas store sells it at
  // 7%, while the wholesaler in Santa Catarina sells the same product at its state's 17%.
  double SpRate;             // internal SP rate when it differs from the state rate (0: state rate)
};

// A company needs at least one product in each category its establishments' scenarios name, since
// MakeDocument draws from that list without testing for an empty one. Retail and wholesale need G
// and U, industry needs R, P and U.
const ProductDef kProducts[] = {
    {1, 101, "Bobina de aço laminado a frio", "7209.16.00", "KG", 'R', 5, 650, 980, false, 0},
    {1, 102, "Arame de aço galvanizado", "7217.20.90", "KG", 'R', 5, 890, 1290, false, 0},
    {1, 103, "Tinta epóxi industrial 18L", "3208.90.10", "UN", 'R', 10, 38000, 52000, false, 0},
    {1, 104, "Granulado de polipropileno", "3902.10.20", "KG", 'R', 10, 720, 990, false, 0},
    {1, 201, "Dobradiça de aço 3 pol", "8302.10.00", "UN", 'P', 5, 450, 890, true, 0},
    {1, 202, "Fechadura cilíndrica cromada", "8301.40.00", "UN", 'P', 10, 4500, 8900, true, 0},
    {1, 203, "Parafuso sextavado 1/4 pol cento", "7318.15.00", "CT", 'P', 5, 1800, 3200, false, 0},
    {1, 204, "Puxador de alumínio 128mm", "8302.42.00", "UN", 'P', 5, 990, 1890, false, 0},
    {1, 205, "Cadeado de latão 40mm", "8301.10.00", "UN", 'P', 10, 2200, 3900, true, 0},
    {1, 301, "Ferramenta manual sortida", "8205.59.00", "UN", 'G', 5, 1500, 6900, true, 0},
    {1, 302, "Trena de aço 5m", "9017.80.10", "UN", 'G', 10, 1200, 2900, false, 0},
    {1, 401, "Óleo lubrificante 20L", "2710.19.32", "UN", 'U', 0, 21000, 32000, false, 0},
    {1, 402, "Luva de proteção nitrílica par", "4015.19.00", "PR", 'U', 0, 650, 1200, false, 0},
    {1, 403, "Material de escritório diverso", "4820.10.00", "UN", 'U', 0, 800, 9800, false, 0},
    {2, 101, "Arroz tipo 1 5kg", "1006.30.21", "FD", 'G', 0, 1890, 2690, false, 7},
    {2, 102, "Feijão carioca 1kg", "0713.33.29", "FD", 'G', 0, 620, 990, false, 7},
    {2, 103, "Óleo de soja 900ml", "1507.90.11", "CX", 'G', 0, 590, 890, false, 7},
    {2, 104, "Açúcar cristal 5kg", "1701.99.00", "FD", 'G', 0, 1690, 2490, false, 7},
    {2, 105, "Café torrado e moído 500g", "0901.21.00", "CX", 'G', 0, 1590, 2890, false, 0},
    {2, 106, "Chocolate ao leite 100g", "1806.32.10", "CX", 'G', 5, 490, 890, true, 0},
    {2, 107, "Biscoito recheado 140g", "1905.31.00", "CX", 'G', 0, 290, 490, true, 0},
    {2, 108, "Cerveja lata 350ml", "2203.00.00", "CX", 'G', 6, 299, 459, true, 0},
    {2, 109, "Refrigerante 2L", "2202.10.00", "FD", 'G', 4, 699, 1099, true, 0},
    {2, 110, "Vinho tinto seco 750ml", "2204.21.00", "CX", 'G', 10, 2890, 6890, false, 25},
    {2, 111, "Queijo muçarela kg", "0406.10.10", "KG", 'G', 0, 3290, 4890, false, 0},
    {2, 112, "Sabonete perfumado 90g", "3401.11.90", "CX", 'G', 0, 199, 399, false, 25},
    {2, 401, "Sacola plástica personalizada", "3923.21.90", "MI", 'U', 0, 9800, 14900, false, 0},
    {2, 402, "Material de limpeza diverso", "3402.20.00", "UN", 'U', 0, 1200, 8900, false, 0},
    {4, 101, "Café especial torrado 250g", "0901.21.00", "UN", 'G', 0, 1890, 3290, false, 0},
    {4, 102, "Azeite extra virgem 500ml", "1509.20.00", "UN", 'G', 0, 2490, 4590, false, 0},
    {4, 103, "Queijo canastra meia cura 1kg", "0406.90.10", "UN", 'G', 0, 6900, 9800, false, 0},
    {4, 104, "Vinho tinto reserva 750ml", "2204.21.00", "UN", 'G', 10, 4890, 12900, true, 25},
    {4, 105, "Chocolate amargo 70% 100g", "1806.32.10", "UN", 'G', 5, 990, 1890, true, 0},
    {4, 401, "Sacola de papel personalizada", "4819.40.00", "MI", 'U', 0, 18000, 26000, false, 0},
    {5, 101, "Protetor solar dermatológico 200ml", "3304.99.90", "UN", 'G', 0, 5900, 9800, false, 0},
    {5, 102, "Suplemento vitamínico 60 cápsulas", "2106.90.30", "UN", 'G', 0, 4200, 8900, false, 0},
    {5, 401, "Material descartável de consultório", "9018.90.99", "CX", 'U', 0, 6500, 21000, false, 0},
};

// The pointers refer to the constant table above and stay valid for the whole run. The list keeps
// the order of the table, which the random pick depends on, and is empty when the company has
// nothing in the category.
std::vector<const ProductDef*> ProductsOf(int company, char category) {
  std::vector<const ProductDef*> list;
  for (const ProductDef& p : kProducts)
    if (p.Company == company && p.Category == category) list.push_back(&p);
  return list;
}

// ---------------------------------------------------------------------------------------------------
// Establishments and the documents they book
// ---------------------------------------------------------------------------------------------------

enum class Profile { Industry, Wholesale, Retail };

// One establishment and how it gets its documents. Kind selects the scenario lists, Start and End
// cut the months, and Later and Seed choose one of the three passes of WriteDocuments: the shared
// stream, the stream of the later establishments, or a stream of its own.
struct EstabDef {
  int Company;
  int Code;
  const char* Name;
  const char* Nick;
  const char* Uf;
  const char* Munic;
  const char* Address;
  const char* District;
  const char* Cep;
  Profile Kind;
  // Both days are inside the activity. WorkDays drops the days outside it, the assessment periods
  // are cut to it, and WriteAssessmentTotals ignores documents dated outside it.
  TDateTime Start, End;
  // Code of the accountant in CONTADOR; WriteCatalog creates only 1 and 2.
  int Accountant;
  bool Later = false;  // booked after the others, from a stream of its own (see "Later establishments")
  // Nonzero: booked last of all, from a random stream of this seed only, so that an establishment added to the
  // demo changes no row of the others. New establishments are appended with a seed of their own.
  uint64_t Seed = 0;
  int Unassessed = 0;   // a month of the year whose ICMS was not assessed (no PERIODOAPURADOFIS)
  bool Extras = false;  // books every month the documents the later assessment books show (see BookAssessmentExtras)
};

// Closing date of whatever is still open. It lies far beyond the demo year, so the comparisons
// with End need no special case for an establishment without a closing date.
const TDateTime kActive = Day(2100, 12, 31);

// The first row is the headquarters, and WriteCompanies reads kEstabs[0] for its second history
// row. The row order is also the booking order within a pass and the order in which registrations
// and addresses are drawn in WriteCompanies, so moving a row changes other establishments' data.
const EstabDef kEstabs[] = {
    {1, 1, "Alvorada Ferragens - Matriz São Paulo", "Matriz SP", "SP", "São Paulo", "Rua Voluntários da Pátria",
     "Santana", "02011-000", Profile::Industry, Day(2008, 3, 10), kActive, 1},
    {1, 2, "Alvorada Ferragens - Filial Porto Alegre", "Filial POA", "RS", "Porto Alegre", "Avenida Sertório",
     "Navegantes", "91020-001", Profile::Wholesale, Day(2012, 8, 1), kActive, 2},
    {1, 3, "Alvorada Ferragens - Filial Florianópolis", "Filial FLN", "SC", "Florianópolis", "Rodovia SC-401",
     "Saco Grande", "88032-005", Profile::Wholesale, Day(kDemoYear, 3, 16), kActive, 1},
    {2, 1, "Comercial Catarinense de Alimentos - Matriz", "Matriz Joinville", "SC", "Joinville", "Rua Dona Francisca",
     "Zona Industrial Norte", "89219-600", Profile::Wholesale, Day(2015, 2, 2), kActive, 1},
    {2, 2, "Supermercado Catarinense - Loja Campinas", "Loja Campinas", "SP", "Campinas", "Avenida John Boyd Dunlop",
     "Jardim Ipaussurama", "13060-904", Profile::Retail, Day(2019, 6, 3), kActive, 1},
    {2, 3, "Comercial Catarinense de Alimentos - Filial Pelotas", "Filial Pelotas", "RS", "Pelotas",
     "Avenida Fernando Osório", "Três Vendas", "96065-000", Profile::Wholesale, Day(2017, 4, 3), Day(kDemoYear, 6, 30),
     2},
    {1, 4, "Alvorada Ferragens - Filial Goiânia", "Filial GYN", "GO", "Goiânia", "Avenida Anhanguera", "Setor Campinas",
     "74535-010", Profile::Wholesale, Day(2020, 9, 1), kActive, 1, true},
    {2, 4, "Comercial Catarinense de Alimentos - Filial Maceió", "Filial Maceió", "AL", "Maceió",
     "Avenida Fernandes Lima", "Farol", "57050-000", Profile::Wholesale, Day(2021, 5, 3), kActive, 1, true},
    // The establishments of the later assessment books (company 1: 5 DF; 6 BA, 7 TO, 8 MT, 9 MA, 10 ES; 11 PB,
    // 12 RN, 13 CE, 14 and 15 PE, 16 AP, 17 PA), each booked from its own seed.
    {1, 5, "Alvorada Ferragens - Filial Brasília", "Filial BSB", "DF", "Brasília", "SIA Trecho 3", "Zona Industrial",
     "71200-030", Profile::Wholesale, Day(2022, 2, 1), kActive, 1, false, 20260705, 5, true},
    // The small delicatessen of company 4, under the Simples Nacional.
    {4, 1, "Empório Vila Mariana - Loja", "Loja Vila Mariana", "SP", "São Paulo", "Rua Domingos de Morais",
     "Vila Mariana", "04010-100", Profile::Retail, Day(2016, 4, 4), kActive, 1, false, 20260433},
    // Natal left January unassessed: its book warns the days before its first period.
    {1, 11, "Alvorada Ferragens - Filial João Pessoa", "Filial JPA", "PB", "João Pessoa", "Avenida Epitácio Pessoa",
     "Tambauzinho", "58042-000", Profile::Wholesale, Day(2023, 4, 3), kActive, 1, false, 20261111, 0, true},
    {1, 12, "Alvorada Ferragens - Filial Natal", "Filial NAT", "RN", "Natal", "Avenida Senador Salgado Filho",
     "Lagoa Nova", "59056-000", Profile::Wholesale, Day(2023, 8, 1), kActive, 1, false, 20261212, 1, true},
    {1, 13, "Alvorada Ferragens - Filial Fortaleza", "Filial FOR", "CE", "Fortaleza", "Avenida Bezerra de Menezes",
     "São Gerardo", "60325-000", Profile::Wholesale, Day(2024, 1, 2), kActive, 1, false, 20261313, 0, true},
    {1, 6, "Alvorada Ferragens - Filial Salvador", "Filial SSA", "BA", "Salvador", "Avenida Tancredo Neves",
     "Caminho das Árvores", "41820-020", Profile::Wholesale, Day(2023, 3, 1), kActive, 1, false, 20260706, 0, true},
    {1, 7, "Alvorada Ferragens - Filial Palmas", "Filial PMW", "TO", "Palmas", "Avenida Teotônio Segurado",
     "Plano Diretor Sul", "77015-002", Profile::Wholesale, Day(2023, 8, 1), kActive, 1, false, 20260707, 0, true},
    {1, 8, "Alvorada Ferragens - Filial Cuiabá", "Filial CGB", "MT", "Cuiabá", "Avenida Historiador Rubens de Mendonça",
     "Bosque da Saúde", "78050-000", Profile::Wholesale, Day(2024, 2, 1), kActive, 1, false, 20260708, 0, true},
    {1, 9, "Alvorada Ferragens - Filial São Luís", "Filial SLZ", "MA", "São Luís", "Avenida dos Holandeses", "Calhau",
     "65071-380", Profile::Wholesale, Day(2024, 6, 3), kActive, 1, false, 20260709, 0, true},
    {1, 10, "Alvorada Ferragens - Filial Vitória", "Filial VIX", "ES", "Vitória", "Avenida Nossa Senhora da Penha",
     "Praia do Canto", "29055-131", Profile::Wholesale, Day(2025, 4, 1), kActive, 1, false, 20260710, 0, true},
    // Recife assesses under SEF I; Caruaru opened on 12 January under SEF II, so that its book warns the days before.
    {1, 14, "Alvorada Ferragens - Filial Recife", "Filial REC", "PE", "Recife", "Avenida Caxangá", "Madalena",
     "50720-000", Profile::Wholesale, Day(2024, 6, 3), kActive, 1, false, 20261414, 0, true},
    {1, 15, "Alvorada Ferragens - Filial Caruaru", "Filial CRU", "PE", "Caruaru", "Avenida Agamenon Magalhães",
     "Maurício de Nassau", "55012-290", Profile::Wholesale, Day(kDemoYear, 1, 12), kActive, 1, false, 20261515, 0,
     true},
    // The branch whose issued documents the document-control lists show (db/demo/Conference.cpp).
    {2, 5, "Comercial Catarinense de Alimentos - Filial Blumenau", "Filial BNU", "SC", "Blumenau",
     "Rua Quinze de Novembro", "Centro", "89010-001", Profile::Wholesale, Day(2018, 3, 1), kActive, 1, false, 20260255},
    {5, 1, "Clínica Bem Viver - Unidade Moema", "Unidade Moema", "SP", "São Paulo", "Avenida Ibirapuera", "Moema",
     "04029-200", Profile::Retail, Day(2019, 8, 5), kActive, 1, false, 20260501},
    // The PR establishment of the range statements.
    {2, 6, "Comercial Catarinense de Alimentos - Filial Curitiba", "Filial CWB", "PR", "Curitiba",
     "Rua Doutor Pedrosa", "Centro", "80420-120", Profile::Wholesale, Day(2024, 3, 1), kActive, 1, false, 20260205},
    // The AP and PA establishments of the books on the state declarations (db/demo/Assessment.cpp).
    {1, 16, "Alvorada Ferragens - Filial Macapá", "Filial MCP", "AP", "Macapá", "Avenida Padre Júlio Maria Lombaerd",
     "Centro", "68900-030", Profile::Wholesale, Day(2024, 5, 2), kActive, 1, false, 20261616, 0, true},
    {1, 17, "Alvorada Ferragens - Filial Belém", "Filial BEL", "PA", "Belém", "Avenida Almirante Barroso", "Marco",
     "66093-020", Profile::Wholesale, Day(2023, 9, 1), kActive, 1, false, 20261717, 0, true},
    // The RJ and RO establishments of the monthly statements.
    {2, 8, "Comercial Catarinense de Alimentos - Filial Rio", "Filial RIO", "RJ", "Rio de Janeiro",
     "Avenida Brasil", "Penha", "21020-190", Profile::Wholesale, Day(2022, 5, 2), kActive, 1, false, 20260208},
    {2, 9, "Comercial Catarinense de Alimentos - Filial Porto Velho", "Filial PVH", "RO", "Porto Velho",
     "Avenida Jorge Teixeira", "Nossa Senhora das Graças", "76804-141", Profile::Wholesale, Day(2023, 7, 3), kActive, 1,
     false, 20260209},
    // The MG and MS establishments of the monthly statements of those states.
    {2, 10, "Catarinense Alimentos - Filial Belo Horizonte", "Filial BHZ", "MG", "Belo Horizonte",
     "Avenida do Contorno", "Funcionários", "30110-017", Profile::Wholesale, Day(2024, 5, 2), kActive, 1, false,
     20260210},
    {2, 11, "Catarinense Alimentos - Filial Campo Grande", "Filial CGR", "MS", "Campo Grande", "Avenida Afonso Pena",
     "Centro", "79002-070", Profile::Wholesale, Day(2024, 5, 2), kActive, 1, false, 20260211},
    // The AP establishment without the declaration's figures, which the AP statement names in its messages.
    {2, 7, "Catarinense Alimentos - Filial Santana", "Filial Santana", "AP", "Santana", "Rua Cláudio Lúcio Monteiro",
     "Centro", "68925-000", Profile::Wholesale, Day(2024, 5, 2), kActive, 1, false, 20260207},
};

struct CompanyDef {
  int Code;
  const char* Name;
  const char* Nick;
  // The first eight digits of the CNPJ. The establishment's code supplies the branch number, so
  // all establishments of a company share this base.
  const char* CnpjBase;
  // Also governs PIS and COFINS in WriteDocument: 1 uses 1.65% and 7.6% with rows on purchases as
  // well as sales, 2 uses 0.65% and 3% on sales only, and 3 writes no rows.
  int Regime;  // 1 lucro real, 2 lucro presumido, 3 Simples Nacional
  // What the company's books call a sheet, stored as DESCRFOLHALIVRO.
  const char* SheetWord;
};

// The order matters for the first row, which WriteCompanies reads by position for the
// headquarters' CNPJ.
const CompanyDef kCompanies[] = {
    {1, "Alvorada Indústria e Comércio de Ferragens Ltda", "Alvorada Ferragens", "61432198", 1, "Folha"},
    {2, "Comercial Catarinense de Alimentos Ltda", "Catarinense Alimentos", "83571246", 2, "Páginas"},
    // Company 3, the services office of the municipal ISSQN declarations, is written by db/demo/Declarations.cpp.
    {4, "Empório Vila Mariana Comércio de Alimentos Ltda - ME", "Empório Vila Mariana", "27450913", 3, "Folha"},
    // The clinic whose health services the DMED conference checks (db/demo/Conference.cpp).
    {5, "Clínica Bem Viver Serviços Médicos Ltda", "Clínica Bem Viver", "39218470", 2, "Folha"},
};

const CompanyDef& CompanyOf(int code) {
  for (const CompanyDef& c : kCompanies)
    if (c.Code == code) return c;
  throw Exception("Demo: company " + IntToStr(code) + " not in the catalog");
}

// Decides the column of the ICMS line that takes the value. Taxed fills base and tax, Exempt puts
// the goods under exempt, and Other and StSubstituted put the whole value under others, without
// tax. StSubstituted also makes MakeDocument look for goods under ST.
enum class Icms { Taxed, Exempt, Other, StSubstituted };

// One kind of document an establishment books, with its relative weight.
struct Scenario {
  // MakeDocument replaces the first digit according to the party's state, so 1101 becomes 2101 for
  // a supplier of another state. Codes starting with 7 or 3 are left as they are.
  int Cfop;  // internal-state form (1xxx entries, 5xxx exits); the first digit follows the party
  Icms Mode;
  char Party;        // S, C, T, R, F, X
  char Category;     // product category of the items; 0: a service without items (freight)
  // For an entry this only allows IPI: the supplier must also be an industry and the product have
  // a rate above zero.
  bool Ipi;          // the invoice carries IPI
  // Without it, IPI at an establishment that does not assess the tax is noted as not credited, and
  // WriteDocument stores that amount beside the entry's CFOP lines.
  bool IpiCredit;    // the IPI is credited (establishments that assess IPI)
  bool StRow;        // a line of ICMS ST
  // An OpSt of 11400 is stored as 11401 when the CFOP turns out to be interstate; other codes are
  // kept as given.
  int OpIcms, OpSt;  // CODIGOOPERACAOFIS of the ICMS and ST lines (0: none)
  // Restricts the party to the establishment's own state. PickParty does not relax this, so the
  // state must have a party of the kind asked for, or the demo stops with an exception.
  bool InternalOnly;
  int Weight;
};

// The weights add up to 73, so a purchase of raw material (1101) has 40 chances in 73. The weights
// are relative; changing one, or the order of the rows, changes which scenario a given draw
// selects and so the whole stream after it.
const std::vector<Scenario> kIndustryEntries = {
    {1101, Icms::Taxed, 'S', 'R', true, true, false, 0, 0, false, 40},
    {1556, Icms::Other, 'S', 'U', true, false, false, 0, 0, false, 12},
    {1352, Icms::Taxed, 'T', 0, false, false, false, 0, 0, false, 10},
    {1201, Icms::Taxed, 'C', 'P', true, true, false, 0, 0, false, 5},
    {1949, Icms::Other, 'S', 'R', false, false, false, 0, 0, true, 4},
    {1551, Icms::Other, 'S', 'U', true, false, false, 0, 0, true, 2},
};
// The row 5401 is the one that charges ICMS ST as substitute, and 7101 the one sold abroad, exempt
// and without IPI. 6108 goes to customers who are not taxpayers in another state, which is what
// gives the headquarters DIFAL to assess.
const std::vector<Scenario> kIndustryExits = {
    {5101, Icms::Taxed, 'C', 'P', true, true, false, 0, 0, false, 55},
    {5401, Icms::Taxed, 'C', 'P', true, true, true, 0, 11400, false, 10},
    {6108, Icms::Taxed, 'C', 'P', true, true, false, 0, 0, false, 4},
    {5201, Icms::Taxed, 'S', 'R', true, true, false, 0, 0, false, 4},
    {5949, Icms::Other, 'C', 'P', false, false, false, 0, 0, true, 5},
    {5910, Icms::Taxed, 'C', 'P', true, true, false, 0, 0, true, 3},
    {7101, Icms::Exempt, 'X', 'P', false, true, false, 0, 0, false, 2},
};
// The row for rural producers (party R) needs a producer in the establishment's own state.
// BookMonth draws again when company 1 meets it, so only the food wholesalers have to have such a
// party.
const std::vector<Scenario> kWholesaleEntries = {
    {1102, Icms::Taxed, 'S', 'G', true, false, false, 0, 0, false, 45},
    {1403, Icms::StSubstituted, 'S', 'G', false, false, true, 11404, 11404, false, 15},
    {1353, Icms::Taxed, 'T', 0, false, false, false, 0, 0, false, 8},
    {1556, Icms::Other, 'S', 'U', false, false, false, 0, 0, false, 10},
    {1202, Icms::Taxed, 'C', 'G', false, false, false, 0, 0, false, 4},
    {1102, Icms::Other, 'R', 'G', false, false, false, 0, 0, true, 4},
    {1910, Icms::Other, 'S', 'G', false, false, false, 0, 0, true, 2},
    {2949, Icms::Other, 'S', 'G', false, false, false, 0, 0, false, 2},
};
const std::vector<Scenario> kWholesaleExits = {
    {5102, Icms::Taxed, 'C', 'G', false, false, false, 0, 0, false, 55},
    {5405, Icms::StSubstituted, 'C', 'G', false, false, false, 0, 0, true, 15},
    {6108, Icms::Taxed, 'C', 'G', false, false, false, 0, 0, false, 4},
    {5202, Icms::Taxed, 'S', 'G', false, false, false, 0, 0, false, 4},
    {5949, Icms::Other, 'C', 'G', false, false, false, 0, 0, true, 4},
    {5910, Icms::Taxed, 'C', 'G', false, false, false, 0, 0, true, 2},
};
const std::vector<Scenario> kRetailEntries = {
    {1102, Icms::Taxed, 'S', 'G', true, false, false, 0, 0, false, 45},
    {1403, Icms::StSubstituted, 'S', 'G', true, false, true, 11404, 11404, false, 25},
    {1556, Icms::Other, 'S', 'U', false, false, false, 0, 0, false, 8},
    {1353, Icms::Taxed, 'T', 0, false, false, false, 0, 0, false, 5},
};
// Both rows are internal only, so the receipts of the store can swap the customer for the final
// consumer after the CFOP and the rates have been worked out, without either becoming wrong for
// another state.
const std::vector<Scenario> kRetailExits = {
    {5102, Icms::Taxed, 'C', 'G', false, false, false, 0, 0, true, 70},
    {5405, Icms::StSubstituted, 'C', 'G', false, false, false, 0, 0, true, 30},
};

// Walks down the list taking each weight from the draw until nothing is left. With the retail
// exits (70 and 30), a draw of 70 stops at 5102 with 0 left; a draw of 71 leaves 1 and stops at
// 5405. One call takes one number from the stream, whatever it returns.
const Scenario& PickScenario(Rng& rng, const std::vector<Scenario>& list) {
  int total = 0;
  for (const Scenario& s : list) total += s.Weight;
  int r = rng.Int(1, total);
  for (const Scenario& s : list) {
    r -= s.Weight;
    if (r <= 0) return s;
  }
  return list.back();
}

// BookMonth picks from this list with a fixed range of 0 to 6, in two places. A text added or
// removed here has to be matched there.
const String kComplHists[] = {
    "Ref. pedido de compra nº 4521.",
    "Mercadoria entregue no depósito central.",
    "Pagamento em 3 parcelas de 30/60/90 dias.",
    "Conforme contrato de fornecimento 2026/017.",
    "Devolução parcial referente à NF-e 001234, mercadoria com avaria no transporte conforme laudo de "
    "vistoria anexo ao processo de recebimento.",
    "Frete por conta do emitente (CIF).",
    "Venda para entrega futura, faturamento antecipado conforme pedido do cliente.",
};

// Amounts of one item, in cents.
struct Item {
  // Stays null for freight, which has no product. MakeDocument does not add that item to the
  // document's list, so WriteDocument can read the product of each listed item without a test.
  const ProductDef* Product = nullptr;
  int Cfop = 0;
  double Quantity = 0;
  Cents Unit = 0, Goods = 0;
  double AliqIcms = 0, AliqIpi = 0, AliqSt = 0;
  Cents BaseIcms = 0, Icms = 0, BaseIpi = 0, Ipi = 0, IsentasIpi = 0, OutrasIpi = 0, BaseSt = 0, St = 0;
  // The value the item adds to the document. ICMS is not added because it is contained in the
  // price, while IPI and ST come on top of it.
  Cents Total() const { return Goods + Ipi + St; }
};

// One line of LCTOFISxxxCFOP being summed.
struct TaxLine {
  // Contabil is the full value of the items. For ICMS it equals Base + Isentas + Outras, and
  // AddItemToLines keeps that equality by putting whatever is neither base nor exempt under
  // Outras.
  Cents Contabil = 0, Base = 0, Tax = 0, Isentas = 0, Outras = 0, ExAdic = 0;
  int OpCode = 0;
};

// A document in memory before it is stored. MakeDocument fills the party, the items, the lines and
// the totals; the caller then adds the key, number, series, model, issuer and issue date. Lines
// are keyed by CFOP, tax and rate, so two items of 5102 at 18% share a line and a third at 7% gets
// another. The sorted key also makes the rows come out by CFOP.
struct Document {
  bool Entry = true;
  int Company = 0, Estab = 0;
  int64_t Key = 0;
  // The database code of the party is this index plus one.
  int Party = 0;  // index into kParties
  TDateTime Date, Issued;
  int Number = 0, NumberEnd = 0;
  String Especie, Serie, Modelo, Emitente, ComplHist;
  bool Cancelled = false;
  std::vector<Item> Items;
  // (CFOP, TIPOIMPOSTO, rate) -> line
  std::map<std::tuple<int, int, double>, TaxLine> Lines;
  // (CFOP, ICMS rate) -> IPI not credited
  std::map<std::pair<int, double>, Cents> IpiNotCredited;
  // Sums of the items, or the freight value. A cancelled document has both at zero.
  Cents Contabil = 0, Goods = 0;
};

// Writes the office and then its documents, holding the state that has to last between them: the
// random stream, the counters for keys and numbers, the parties' CNPJs and the open inserters. It
// is meant for one Run, since the counters and the stream are not reset.
class DemoWriter {
 public:
  // A scale below 1 counts as 1. The scale multiplies the monthly entries, exits and receipts; the
  // extra documents, the own-state ST sales and the cheques keep their number whatever the scale.
  DemoWriter(TnDMConexao& conn, int scale) : FConn(conn), FScale(scale < 1 ? 1 : scale), FRng(20260101) {}
  void Run();

 private:
  void WriteStates();
  void WriteParties();
  void WriteCatalog();
  void WriteCompanies();
  void WriteOptionsAndBooks();
  void WriteDocuments();
  void BookMonth(const EstabDef& e, int month);
  void MakeDocument(const EstabDef& e, const Scenario& s, bool entry, TDateTime date, Document& doc);
  void AddItemToLines(const Scenario& s, const Item& it, bool ipiBook, Document& doc);
  void WriteDocument(const Document& doc);
  int PickParty(char kind, int flags, const EstabDef& e, bool internalOnly, int contribuinte, bool otherState);
  void WriteLaterDocuments();
  void BookOwnStateStSales(const EstabDef& e, int month);
  void WriteGoOtherOperations(const EstabDef& e);
  void BookAssessmentExtras(const EstabDef& e, int month);
  String DocKey(const Document& d);

  TnDMConexao& FConn;
  int FScale;
  // Drives all the documents. Each draw moves the ones after it, so adding, removing or reordering
  // a draw anywhere in the booking code changes the rest of that stream. WriteDocuments replaces
  // it with a fresh one for the later and the seeded establishments, which confines such a change
  // to its own pass.
  Rng FRng;
  // Entries and exits are numbered apart, so the same key can exist once on each side. The
  // counters start at 1 and run through all passes, so documents booked in a later pass take
  // higher keys and leave the earlier ones untouched.
  std::map<int, int64_t> FNextKeyEnt, FNextKeySai;  // per company
  std::map<std::pair<int, int>, int> FNextNumber;   // own series per establishment
  std::map<std::pair<int, int>, int> FNextCupom;
  // Filled by WriteParties in the order of kParties and read by party index, so DocKey can only
  // work once the parties have been written.
  std::vector<String> FPartyIe, FPartyFederal;
  // Opened in WriteDocuments and kept until the DemoWriter is destroyed, since every document adds
  // to several of these tables.
  std::unique_ptr<Inserter> FEnt, FEntCfop, FEntDet, FEntProd, FEntPisCofins, FEntAnexo;
  std::unique_ptr<Inserter> FSai, FSaiCfop, FSaiProd, FSaiPisCofins;
  // While set, PickParty may choose parties marked Later. It is on during the later and the seeded
  // passes and off for the first, whose choices must not depend on those parties.
  bool FLaterParties = false;
  bool FSeededParties = false;
};

// Only the industrial profile does, which in kEstabs means the São Paulo headquarters. Everything
// about book type 5, tax type 10 and TOTALIPI hangs on this test.
bool AssessesIpi(const EstabDef& e) { return e.Kind == Profile::Industry; }

int PartyFlagsOf(const EstabDef& e) { return e.Company == 1 ? kFerragens : kFood; }

// The order is fixed by what each step leaves behind: the parties' CNPJs are needed for the access
// keys, and the later CFOP rows add to the ones the options step wrote. The inner block ends the
// first timer before the second starts.
void DemoWriter::Run() {
  {
    StepTimer t("office");
    WriteStates();
    WriteParties();
    WriteCatalog();
    WriteCompanies();
    WriteOptionsAndBooks();
  }
  StepTimer t("documents");
  WriteDocuments();
}

void DemoWriter::WriteStates() {
  Inserter st(FConn, "ESTADO",
              {"SIGLAESTADO", "NOMEESTADO", "ESTADOBRASIL", "CODIGOIBGEESTADO", "REGIAO", "ALIQINTERNA"});
  for (const StateDef& s : kStates) st.Add({s.Uf, s.Name, "1", s.Ibge, s.Region, s.InternalRate});
  // The party abroad uses this code, so it needs a row even though it is not among the states. It
  // has no region or internal rate.
  st.Add({"EX", "Exterior", "0", 99, Null, Null});
  Inserter mu(FConn, "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC"});
  for (const MunicDef& m : kMunics) mu.Add({m.Uf, m.Code, m.Name});
}

// Uses a stream of its own, so the parties are the same whatever the documents draw. It must run
// before the documents: it also fills FPartyFederal, from which DocKey takes the issuer's number.
void DemoWriter::WriteParties() {
  Inserter ins(FConn, "PESSOA",
               {"CODIGOPESSOA", "NOMEPESSOA", "APELIDOPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "INSCRMUNIC",
                "INSCRPROD", "PRODUTRURAL", "CONTRIBUINTE", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO",
                "BAIRRO", "CEP", "DDDFONE", "NUMEROFONE", "EMAIL"});
  static const char* const streets[] = {"Rua das Palmeiras", "Avenida Brasil",       "Rua XV de Novembro",
                                        "Rodovia BR-101",    "Rua Sete de Setembro", "Avenida Getúlio Vargas"};
  Rng rng(777);
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyDef& p = kParties[i];
    String federal, ie, prod;
    // Only parties registered by CNPJ or CPF get a number; those with registration type 4 or 5
    // keep an empty one. The number of draws thus depends on the party's type, and changing the
    // type of one row shifts the data of the rows below.
    if (p.TipoInscr == 2) federal = Cnpj(Digits(rng, 8), 1);
    if (p.TipoInscr == 1 && p.Kind != 'F') federal = Cpf(Digits(rng, 9));
    if (p.Contribuinte && p.Kind != 'X') ie = Digits(rng, StateRegistrationLength(p.Uf));
    if (p.Kind == 'R') prod = Digits(rng, 10);
    FPartyFederal.push_back(federal);
    FPartyIe.push_back(ie);
    // The short name is the text before the first space.
    const String nick = String(p.Name).substr(0, String(p.Name).find(' '));
    // The draws sit inside a braced list, whose elements C++ evaluates from left to right, so the
    // order of the columns is part of the result. The party abroad skips the draws for street and
    // postal code.
    ins.Add({i + 1, p.Name, nick, p.TipoInscr, TextOrNull(federal), TextOrNull(ie), Null, TextOrNull(prod),
             p.Kind == 'R' ? "1" : "0", p.Contribuinte ? "1" : "0", p.Uf, IntOrNull(MunicOf(p.Munic)),
             p.Kind == 'X' ? Variant("1200 Harbor Street") : Variant(streets[rng.Int(0, 5)]),
             IntToStr(rng.Int(10, 4999)), p.Kind == 'X' ? Null : Variant("Centro"),
             p.Kind == 'X' ? Null : Variant(Digits(rng, 5) + "-" + Digits(rng, 3)), Digits(rng, 2),
             Digits(rng, 4) + "-" + Digits(rng, 4), Null});
  }
}

// Creates the reference rows that carry fixed codes used elsewhere: the operations named by the
// scenarios and by TOTALIPI, the taxes 1, 10 and 13 of the document lines, the two accountants and
// the products.
void DemoWriter::WriteCatalog() {
  struct Op {
    int Code;
    const char* Descr;
    int Group;
  };
  // These codes share a table with the ones WriteAssessmentCatalog and WriteIpiAssessmentBook add
  // later, so a code may appear in only one of the three. Group 7 holds the IPI assessment items.
  static const Op ops[] = {
      // IPI assessment items: debits 420 to 422 and 8302 on, their total 423, credits 424 to 426 and 8202 on,
      // their total 427, balances from 428.
      {420, "Por saídas para o mercado nacional", 7},
      {421, "Outros débitos", 7},
      {422, "Estorno de créditos", 7},
      {423, "Total dos débitos", 7},
      {424, "Por entradas do mercado nacional", 7},
      {425, "Por entradas do mercado externo", 7},
      {426, "Outros créditos", 7},
      {427, "Total dos créditos", 7},
      {428, "Saldo devedor (débitos menos créditos)", 7},
      {429, "Saldo credor a transportar para o período seguinte", 7},
      {8202, "Estorno de débitos", 7},
      {8203, "Saldo credor do período anterior", 7},
      {8302, "Ressarcimento de créditos", 7},
      {560, "Valor contábil por CFOP", 0},
      {561, "Base de cálculo por CFOP", 0},
      {562, "Imposto por CFOP", 0},
      {563, "Isentas ou não tributadas por CFOP", 0},
      {564, "Outras por CFOP", 0},
      {11396, "Saídas com ST - contribuintes", 0},
      {11400, "ICMS ST - operações internas", 0},
      {11401, "ICMS ST - operações interestaduais", 0},
      {11402, "ICMS ST - retido para outros estados", 0},
      {11404, "Entradas com ICMS retido por substituição tributária", 0},
      {11405, "Transferências de mercadorias com ST", 24},
      {11407, "Operações não escrituradas no livro de saídas", 0},
      {11410, "ICMS ST - SC operações internas", 0},
      {11413, "ICMS ST - RS operações internas", 0},
      {11421, "ICMS ST - AP operações internas", 0},
      {39801, "Outras operações - cheques recebidos (GO)", 0},
  };
  Inserter op(FConn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  for (const Op& o : ops) op.Add({o.Code, o.Descr, o.Group, Null});

  Inserter tax(FConn, "IMPOSTO",
               {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO", "CODIGOGRUPOIMPOSTO",
                "CODIGORECEITA"});
  // Code and tax type are the same number here. 1, 10 and 13 are the types AddItemToLines writes
  // into the document lines and the assessments select by.
  tax.Add({1, 1, "ICMS - Imposto sobre Circulação de Mercadorias", "ICMS", 1, 1, "046-2"});
  tax.Add({10, 1, "IPI - Imposto sobre Produtos Industrializados", "IPI", 10, 2, "5123"});
  tax.Add({13, 1, "ICMS Substituição Tributária", "ICMS ST", 13, 1, "063-2"});
  tax.Add({20, 1, "PIS - Programa de Integração Social", "PIS", 20, 2, "6912"});
  tax.Add({21, 1, "COFINS - Contribuição para o Financiamento da Seguridade Social", "COFINS", 21, 2, "5856"});
  Inserter due(FConn, "IMPOSTOVENCIMENTO",
               {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "PERIODOAPURACAOINICIAL", "PERIODOAPURACAOFINAL", "DATAVENCIMENTO",
                "VENCIMENTOQUOTA1"});
  for (int m = 1; m <= 12; ++m) {
    // A month's taxes fall due in the following month, so December moves to January of the next
    // year.
    const int ny = m == 12 ? kDemoYear + 1 : kDemoYear, nm = m == 12 ? 1 : m + 1;
    const TDateTime first = Day(kDemoYear, m, 1), last = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
    // Pairs of tax and due day: ICMS on the 20th, ICMS ST on the 9th, and IPI, PIS and COFINS on
    // the 25th. The January ICMS, for example, is due on 20 February. These are calendar dates,
    // not adjusted here for Sundays or holidays.
    for (const auto& [tax, day] :
         {std::pair{1, 20}, std::pair{13, 9}, std::pair{10, 25}, std::pair{20, 25}, std::pair{21, 25}})
      due.Add({tax, 1, first, last, Day(ny, nm, day), Day(ny, nm, day)});
  }

  Inserter cont(FConn, "CONTADOR",
                {"CODIGOCONT", "NOMECONT", "INSCRFEDERAL", "NUMEROCRC", "SIGLAESTADOCRC", "SIGLAESTADO", "CODIGOMUNIC",
                 "DDDFONE", "NUMEROFONE", "EMAIL"});
  // The codes 1 and 2 are the ones the establishments name as their accountant.
  cont.Add({1, "Ana Paula Ferreira", Cpf("318765432"), "1SP234567/O-8", "SP", "SP", MunicOf("São Paulo"), "11",
            "3456-7890", "ana.ferreira@contabilidade.com.br"});
  cont.Add({2, "Roberto Carlos Lima", Cpf("457123986"), "1RS054321/O-2", "RS", "RS", MunicOf("Porto Alegre"), "51",
            "3222-1144", "roberto.lima@contabilidade.com.br"});

  Inserter prod(FConn, "PRODUTO",
                {"CODIGOEMPRESA", "CODIGOPRODUTO", "DESCRPRODUTO", "CODIGONCM", "UNIDADE", "ALIQIPI", "TIPOESTOQUE"});
  // The kind of stock of each category: raw material, finished product, goods for resale, use and consumption.
  auto tipoEstoque = [](char c) { return c == 'R' ? "01" : c == 'P' ? "04" : c == 'G' ? "00" : "07"; };
  for (const ProductDef& p : kProducts)
    prod.Add({p.Company, p.Code, p.Descr, p.Ncm, p.Unit, p.AliqIpi, tipoEstoque(p.Category)});
}

// Writes the companies and partners, then each establishment three times: its current data, a
// dated history row and its fiscal settings.
void DemoWriter::WriteCompanies() {
  Inserter emp(FConn, "EMPRESA",
               {"CODIGOEMPRESA", "NOMEEMPRESA", "APELIDOEMPRESA", "TIPOINSCR", "INSCRFEDERAL", "NATUREZAJURIDICA",
                "CAPITALSOCIAL", "DATAINICIOATIV", "DATAENCERATIV", "DATAENCEXERCSOCIAL"});
  Inserter gem(FConn, "CFGEMPRESAGEM", {"CODIGOEMPRESA", "DESCRFOLHALIVRO", "LIMITEFOLHALIVRO", "SOCIORESPCNPJ"});
  Inserter fis(FConn, "CFGEMPRESAFIS", {"CODIGOEMPRESA", "QTDECASADECIMAL", "DMED", "REGIMETRIBUTARIO"});
  Inserter soc(FConn, "SOCIO",
               {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "INSCRFEDERAL", "CARGOSOCIO", "PERCCAPITAL"});
  for (const CompanyDef& c : kCompanies) {
    const TDateTime start = c.Code == 1 ? Day(2008, 3, 10) : Day(2015, 2, 2);
    const double capital = c.Code == 1 ? 1500000.0 : c.Code == 2 ? 800000.0 : 60000.0;
    emp.Add({c.Code, c.Name, c.Nick, 2, Cnpj(c.CnpjBase, 1), "206-2", capital, start, kActive, Day(kDemoYear, 12, 31)});
    gem.Add({c.Code, c.SheetWord, 500, 1});
    // The headquarters' company counts quantities in three decimals (kilos of sheet and wire).
    fis.Add({c.Code, c.Code == 1 ? 3 : 2, 0, c.Regime});
  }
  soc.Add({1, 1, "Fernando Alvorada Mendes", Cpf("123456789"), "Sócio administrador", 60.0});
  soc.Add({1, 2, "Luciana Mendes Costa", Cpf("987654321"), "Sócia", 40.0});
  soc.Add({2, 1, "Henrique Schmitt", Cpf("456789123"), "Sócio administrador", 50.0});
  soc.Add({2, 2, "Beatriz Schmitt Koch", Cpf("321654987"), "Sócia administradora", 50.0});

  Inserter est(FConn, "ESTAB",
               {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB",       "APELIDOESTAB",   "TIPOINSCR",      "INSCRFEDERAL",
                "INSCRESTAD",    "INSCRMUNIC",  "CODIGOATIVMUNIC", "CNAE",           "DATAINICIOATIV", "DATAENCERATIV",
                "SIGLAESTADO",   "CODIGOMUNIC", "ENDERECO",        "NUMEROENDERECO", "COMPLEMENTO",    "BAIRRO",
                "CEP",           "DDDFONE",     "NUMEROFONE",      "EMAIL",          "ORGAOREGISTRO",  "NUMEROREGISTRO",
                "DATAREGISTRO"});
  Inserter hist(FConn, "ESTABHISTORICO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAHISTORICO", "NOMEESTABCOMPLETO", "TIPOINSCR", "INSCRFEDERAL",
                 "INSCRESTAD", "INSCRMUNIC", "CODIGOATIVMUNIC", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO",
                 "NUMEROENDERECO", "BAIRRO", "CEP", "ORGAOREGISTRO", "NUMEROREGISTRO", "DATAREGISTRO"});
  Inserter cfg(
      FConn, "CFGESTABFIS",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CONTADORRESPFISCAL", "CODIGOTABFERIADO", "QTDECASADECIMAL", "OPERANTESPED"});
  // A separate stream for the establishments' registrations and addresses, so that they do not
  // depend on the documents or the parties. Each row takes the same kind of draws in the same
  // order, so an establishment appended to kEstabs leaves the earlier ones as they were.
  Rng rng(4242);
  for (const EstabDef& e : kEstabs) {
    const CompanyDef& c = CompanyOf(e.Company);
    // The establishment's code is the branch number, so establishment 4 of a company gets branch 4
    // of the same base. DocKey builds it in the same way for the documents the establishment
    // issues, and both have to agree.
    const String cnpj = Cnpj(c.CnpjBase, e.Code);
    const String ie = Digits(rng, StateRegistrationLength(e.Uf));
    const String im = Digits(rng, 8);
    const String cnae = e.Kind == Profile::Industry ? "2543-8/00"
                        : e.Company == 1            ? "4672-9/00"
                        : e.Company == 4            ? "4729-6/99"
                                                    : "4639-7/01";
    const String uf = e.Uf;
    const String ddd = uf == "SP"   ? (String(e.Munic) == "São Paulo" ? "11" : "19")
                       : uf == "RS" ? "51"
                       : uf == "GO" ? "62"
                       : uf == "AL" ? "82"
                       : uf == "DF" ? "61"
                       : uf == "PB" ? "83"
                       : uf == "RN" ? "84"
                       : uf == "CE" ? "85"
                       : uf == "BA" ? "71"
                       : uf == "TO" ? "63"
                       : uf == "MT" ? "65"
                       : uf == "MA" ? "98"
                       : uf == "ES" ? "27"
                       : uf == "PE" ? "81"
                                    : "47";
    const String registry = "Junta Comercial";
    // Drawn into a variable, like the street number below, because the current and the history row
    // must show the same value. Drawing inside each row would give two different ones.
    const String nire = Digits(rng, 11);
    const String number = IntToStr(rng.Int(100, 3999));
    est.Add({e.Company,
             e.Code,
             e.Name,
             e.Nick,
             2,
             cnpj,
             ie,
             im,
             "1.04",
             cnae,
             e.Start,
             e.End,
             e.Uf,
             MunicOf(e.Munic),
             e.Address,
             number,
             Null,
             e.District,
             e.Cep,
             ddd,
             Digits(rng, 4) + "-" + Digits(rng, 4),
             "fiscal@" +
                 String(e.Company == 1   ? "alvoradaferragens"
                        : e.Company == 4 ? "emporiovilamariana"
                                         : "catarinensealimentos") +
                 ".com.br",
             registry,
             nire,
             e.Start});
    // Dated at the start of the activity, so a search by date finds a history row from the first
    // day on. The full name here is the company's, not the establishment's.
    hist.Add({e.Company, e.Code, e.Start, String(c.Name), 2, cnpj, ie, im, "1.04", e.Uf, MunicOf(e.Munic), e.Address,
              number, e.District, e.Cep, registry, nire, e.Start});
    // The delicatessen keeps its fiscal printers' days as SPED Z reductions.
    cfg.Add({e.Company, e.Code, e.Accountant, 1, 2, e.Company == 4 && e.Code == 1 ? Variant(1) : Null});
  }
  // The headquarters changed its registered name in 2021: terms printed for earlier dates show the old one.
  hist.Add({1, 1, Day(2021, 5, 3), "Alvorada Indústria e Comércio de Ferragens Ltda - Matriz", 2,
            Cnpj(kCompanies[0].CnpjBase, 1), Null, Null, "1.04", "SP", MunicOf("São Paulo"), kEstabs[0].Address, "1250",
            kEstabs[0].District, kEstabs[0].Cep, "Junta Comercial", "35215487963", Day(2021, 5, 3)});
}

// Writes what the assessment modules and books need before they look at any document: the CFOPs,
// the IPI and ICMS options, the assessed periods, the numbering of the books and their
// observations. All of it follows from kEstabs and the scenario lists, without random draws.
void DemoWriter::WriteOptionsAndBooks() {
  Inserter cfop(
      FConn, "CFOP",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO", "FORMAFATURAMENTO"});
  Inserter ipi(FConn, "OPCAOIPI",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATAIPI", "TIPOAPURACAO", "APURAIPI", "PERIODOAPURACAO",
                "CODIGOIMPOSTOIPI", "VARIACAOIMPOSTOIPI"});
  // The third and fourth names are placeholders that icmsTable replaces by position, because each
  // state's table has its own names for the date and the assessment flag. Their positions have to
  // stay 2 and 3.
  const std::vector<String> icmsColumns = {"CODIGOEMPRESA",
                                           "CODIGOESTAB",
                                           "@DATA",
                                           "@APURA",
                                           "REGIMEAPURACAO",
                                           "TIPOESTABELECIMENTO",
                                           "PORTEEMPRESA",
                                           "PERIODOAPURACAO",
                                           "CODIGOIMPOSTOICMS",
                                           "VARIACAOIMPOSTOICMS",
                                           "CODIGOIMPOSTOSUBTRIBUT",
                                           "VARIACAOIMPOSTOSUBTRIBUT"};
  // For "RS" this opens OPCAOICMSRS with DATAICMSRS and APURAICMSRS. São Paulo has one column more
  // at the end, which the row for SP must fill as well.
  auto icmsTable = [&](const String& uf) {
    std::vector<String> cols = icmsColumns;
    cols[2] = "DATAICMS" + uf;
    cols[3] = "APURAICMS" + uf;
    if (uf == "SP") cols.push_back("DEDUZSTEIPI");
    return std::make_unique<Inserter>(FConn, "OPCAOICMS" + uf, cols);
  };
  // Opened once for all establishments. States other than these four share the table for the
  // others.
  auto sp = icmsTable("SP"), rs = icmsTable("RS"), sc = icmsTable("SC"), al = icmsTable("AL"),
       others = icmsTable("OUTROS");
  Inserter period(FConn, "PERIODOAPURADOFIS",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL", "DATAHORAAPURACAO"});
  Inserter book(FConn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "INCLIVROMES", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  Inserter recorded(FConn, "CONTROLELIVROPERIODO",
                    {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "DATAPERIODO", "NUMLIVROINICIAL",
                     "NUMPAGINAINICIAL", "NUMLIVROFINAL", "NUMPAGINAFINAL", "DATAHORAIMPRESSAO", "CODIGOUSUARIO"});
  Inserter obs(FConn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});

  for (const EstabDef& e : kEstabs) {
    const bool ipiBook = AssessesIpi(e);
    // The CFOPs of the establishment's scenarios, in every first-digit form they can take.
    std::map<int, bool> used;
    // Collects into a map, so that a CFOP reached from two scenarios, such as 1102 in the
    // wholesale entries, gives one row only.
    auto addAll = [&](const std::vector<Scenario>& list, bool entry) {
      for (const Scenario& s : list) {
        const int base = s.Cfop % 1000;
        // Exports (7101) and sales to consumers of other states (6108) have a single form and are
        // taken as they stand.
        if (s.Cfop / 1000 == 7 || base == 108) {
          used[s.Cfop] = true;
          continue;
        }
        // The code without its first digit gets the internal form, and the interstate one unless
        // the scenario is internal only: 1101 gives 1101 and 2101, while 5405 gives just 5405. A
        // scenario given as 2949 gives 1949 and 2949. This has to follow the same rule as
        // MakeDocument, or documents would use CFOPs that the establishment lacks.
        used[(entry ? 1000 : 5000) + base] = true;
        if (!s.InternalOnly) used[(entry ? 2000 : 6000) + base] = true;
      }
    };
    if (e.Kind == Profile::Industry) {
      addAll(kIndustryEntries, true);
      addAll(kIndustryExits, false);
    } else if (e.Kind == Profile::Wholesale) {
      addAll(kWholesaleEntries, true);
      addAll(kWholesaleExits, false);
    } else {
      addAll(kRetailEntries, true);
      addAll(kRetailExits, false);
    }
    for (const auto& [code, unused] : used) {
      const CfopDef& d = CfopOf(code);
      // IPI is assessed only if both the establishment and the CFOP do so. WriteIpiAssessment
      // joins on this column.
      cfop.Add({e.Company, e.Code, code, d.Descr, ipiBook && d.IpiBook ? 1 : 0, d.Account, code >= 5000 ? 1 : 0});
    }

    ipi.Add({e.Company, e.Code, Day(2018, 1, 1), 2, ipiBook ? 1 : 0, 3, 10, 1});
    // A second row from 2024 on changes the kind of assessment from 2 to 1 for the establishment
    // that assesses IPI. The older row stays, so dates before 2024 still find the earlier option.
    if (ipiBook) ipi.Add({e.Company, e.Code, Day(2024, 1, 1), 1, 1, 3, 10, 1});

    const String uf = e.Uf;
    // In the order of icmsColumns. The option starts with the activity but not before 2018, so an
    // establishment opened in 2008 has its first row on 1 January 2018 and one opened in 2023 on
    // its own first day.
    std::vector<Variant> opt = {e.Company,
                                e.Code,
                                e.Start < Day(2018, 1, 1) ? Day(2018, 1, 1) : e.Start,
                                "1",
                                1,
                                1,
                                e.Kind == Profile::Retail ? 2 : 3,
                                3,
                                1,
                                1,
                                13,
                                1};
    if (uf == "SP") {
      opt.push_back("0");
      sp->Add(opt);
      // The store deducts ST and IPI from its entries since 2024: the older row is no longer in force.
      if (e.Kind == Profile::Retail) {
        // The same row is used again with a later date. DEDUZSTEIPI was the last value added, so
        // back() changes exactly that one.
        opt[2] = Day(2024, 1, 1);
        opt.back() = "1";
        sp->Add(opt);
      }
    } else if (uf == "RS") {
      rs->Add(opt);
    } else if (uf == "SC") {
      sc->Add(opt);
    } else if (uf == "AL") {
      al->Add(opt);
    } else {
      others->Add(opt);
    }

    // One period per month of activity, cut to it: an establishment opened on 16 March has its
    // first period from 16 to 31 March, and one closed on 30 June has none after June.
    // WriteAssessmentTotals cuts the months in the same way, so its totals carry the starting
    // dates of these periods.
    for (int m = 1; m <= 12; ++m) {
      TDateTime first = Day(kDemoYear, m, 1), last = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
      if (last < e.Start || first > e.End) continue;
      if (first < e.Start) first = e.Start;
      if (last > e.End) last = e.End;
      const int ny = m == 12 ? kDemoYear + 1 : kDemoYear, nm = m == 12 ? 1 : m + 1;
      // The fraction is the time of day: 0.4375 of 24 hours is 10.5 hours.
      const Variant when = TDateTime(Day(ny, nm, 8) + 0.4375);  // assessed on the 8th at 10:30
      // The month keeps its documents and only lacks its period rows, which is what marks it as
      // not assessed.
      if (m == e.Unassessed) continue;
      period.Add({e.Company, e.Code, 1, first, last, when});
      period.Add({e.Company, e.Code, 13, first, last, when});
      if (ipiBook) period.Add({e.Company, e.Code, 10, first, last, when});
    }

    // Book set-ups: the headquarters starts a new book every January, the Joinville establishment prints on
    // both sides numbering the fronts only, the Porto Alegre exits book holds 50 sheets.
    const bool joinville = e.Company == 2 && e.Code == 1;
    // 1 and 2 are the entries and exits registers and 6 the ICMS assessment. The IPI assessment,
    // 5, is added only where IPI is assessed, and WriteCombinedRegisterBooks adds 10 for everyone.
    std::vector<int> types = {1, 2, 6};
    if (ipiBook) types.push_back(5);
    for (int t : types) {
      const bool small = e.Company == 1 && e.Code == 2 && t == 2;
      book.Add({e.Company, e.Code, t, e.Company == 1 && e.Code == 1 ? Variant("1") : Null, joinville ? "1" : "0",
                joinville ? 1 : 0, small ? 50 : 500, Null, 1, 1});
    }
    // The headquarters printed 2025 already: its 2026 books go on from there.
    if (e.Company == 1 && e.Code == 1) {
      recorded.Add({1, 1, 1, 0, Day(kDemoYear - 1, 12, 31), 3, 281, 3, 292, TDateTime(Day(kDemoYear, 1, 12) + 0.6),
                    "ana.ferreira"});
      recorded.Add({1, 1, 2, 0, Day(kDemoYear - 1, 12, 31), 2, 410, 2, 426, TDateTime(Day(kDemoYear, 1, 12) + 0.61),
                    "ana.ferreira"});
    }

    // One sequence runs across both books: the entries note gets 1, the exits note 2 and a further
    // note of the same establishment 3. The observations added elsewhere use sequences from 101 on
    // for book 6 and from 501 on for book 5.
    int seq = 1;
    for (int t : {1, 2}) {
      obs.Add({e.Company, e.Code, t, seq++, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
               "Escrituração fiscal efetuada por processamento eletrônico de dados, conforme legislação vigente."});
    }
    if (e.Company == 1 && e.Code == 1)
      obs.Add({1, 1, 1, seq++, Day(kDemoYear, 4, 1), Day(kDemoYear, 4, 30),
               "Em 15/04/2026 o estabelecimento passou a adquirir insumos de fornecedores do Paraná, com crédito de "
               "ICMS à alíquota interestadual de 12%, conforme regime especial concedido pela Secretaria da Fazenda."});
    if (e.Company == 2 && e.Code == 3)
      obs.Add({2, 3, 2, seq++, Day(kDemoYear, 6, 1), Day(kDemoYear, 6, 30),
               "Estabelecimento com atividades encerradas em 30/06/2026."});
  }
}

// A party of the kind that trades in the establishment's goods; contribuinte -1 any, 0 not, 1 taxpayers only.
// Without such a party the line of business, then the taxpayer condition, is relaxed, never the state.
int DemoWriter::PickParty(char kind, int flags, const EstabDef& e, bool internalOnly, int contribuinte,
                          bool otherState) {
  // Each pass drops one wish. The first wants everything, the second ignores the line of business,
  // and the third also ignores whether the party is a taxpayer. The state conditions and the
  // Later, Seeded and Local switches hold in all three. Only the pass that finds someone draws, so
  // a call costs one draw however many passes it needs.
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<int> fits;
    for (int i = 0; i < kPartyCount; ++i) {
      const PartyDef& p = kParties[i];
      if (p.Kind != kind) continue;
      // Carriers, the final consumer and the party abroad are exempt from the test, since they are
      // not chosen by their goods; the carriers have no line of business set at all.
      if (pass < 1 && kind != 'T' && kind != 'F' && kind != 'X' && (p.Flags & flags) == 0) continue;
      if (p.Later && !FLaterParties) continue;
      if (p.Seeded && !FSeededParties) continue;
      if (p.Local && String(p.Uf) != e.Uf) continue;
      // A value of -1 skips the test, and 1 or 0 must match the party's flag.
      if (pass < 2 && contribuinte >= 0 && p.Contribuinte != (contribuinte == 1)) continue;
      if (internalOnly && String(p.Uf) != e.Uf) continue;
      if (otherState && String(p.Uf) == e.Uf) continue;
      fits.push_back(i);
    }
    if (!fits.empty()) return FRng.Pick(fits);
  }
  // Last resort, without a draw: the first party of the kind, now even one of the establishment's
  // own state when another state was asked for. A document that may only be internal still gets a
  // party of its own state or, if there is none, the exception below.
  for (int i = 0; i < kPartyCount; ++i)
    if (kParties[i].Kind == kind && (!kParties[i].Later || FLaterParties) && (!kParties[i].Seeded || FSeededParties) &&
        (!kParties[i].Local || String(kParties[i].Uf) == e.Uf) && (!internalOnly || String(kParties[i].Uf) == e.Uf))
      return i;
  throw Exception("Demo: no party of kind " + String(1, kind) + " for " + e.Name);
}

// Adds one item to the document's lines for ICMS, IPI and ST. Take goods of 1,000.00 with IPI of
// 50.00 and ST of 84.60, a total of 1,134.60: the ICMS line gets that value with base 1,000.00 and
// others 134.60, the IPI line base 1,000.00, tax 50.00 and others 84.60. Each line repeats the
// full value, so values may be added within a tax but not across taxes.
void DemoWriter::AddItemToLines(const Scenario& s, const Item& it, bool ipiBook, Document& doc) {
  const Cents total = it.Total();
  // The access creates the line when the rate is new to this CFOP. The rate is zero unless the
  // operation is taxed, so the exempt and other items of a CFOP fall into one line.
  TaxLine& icms = doc.Lines[{it.Cfop, 1, it.AliqIcms}];
  icms.Contabil += total;
  icms.OpCode = s.OpIcms;
  switch (s.Mode) {
    case Icms::Taxed:
      icms.Base += it.BaseIcms;
      icms.Tax += it.Icms;
      // IPI and ST are in the value but not in the ICMS base, and land here so that base and
      // others together give the value.
      icms.Outras += total - it.BaseIcms;
      break;
    case Icms::Exempt:
      icms.Isentas += it.Goods;
      icms.Outras += total - it.Goods;
      break;
    case Icms::Other:
    case Icms::StSubstituted:
      icms.Outras += total;
      break;
  }
  // Use and consumption and fixed assets stay out of the value added.
  const int base = it.Cfop % 1000;
  if (base == 556 || base == 551) icms.ExAdic += total;

  // The same test as in MakeDocument, which fills the item's IPI columns under it. If the two
  // drifted apart, lines would be written without their amounts or amounts left without a line.
  // Own products and raw material get a line even when no IPI is charged, to show their value as
  // exempt or others.
  if (ipiBook && (s.Ipi || s.Category == 'P' || s.Category == 'R')) {
    TaxLine& ipi = doc.Lines[{it.Cfop, 10, it.AliqIpi}];
    ipi.Contabil += total;
    ipi.Base += it.BaseIpi;
    ipi.Tax += it.Ipi;
    ipi.Isentas += it.IsentasIpi;
    // MakeDocument works this out as what remains of the item's total after the IPI base, the tax
    // on that base and the exempt part, so for a credited item the four columns add up to the
    // value.
    ipi.Outras += it.OutrasIpi;
  } else if (it.Ipi != 0 && !s.IpiCredit) {
    // Reached where IPI is charged but the establishment does not assess it, as on wholesale
    // purchases from an industry. The amount is already part of the ICMS line's others; this
    // records how much of it is IPI, by CFOP and ICMS rate.
    doc.IpiNotCredited[{it.Cfop, it.AliqIcms}] += it.Ipi;
  }
  // An item without ST amounts gets no ST line. This happens when the company has no goods under
  // ST and the scenario had to use other products.
  if (s.StRow && it.St + it.BaseSt != 0) {
    TaxLine& st = doc.Lines[{it.Cfop, 13, it.AliqSt}];
    st.Contabil += total;
    st.Base += it.BaseSt;
    st.Tax += it.St;
    // One scenario serves both destinations: the same sale is stored under 11400 as 5401 and under
    // 11401 as 6401. The own-state sales use 11410, which is not touched.
    st.OpCode = s.OpSt == 11400 && it.Cfop / 1000 == 6 ? 11401 : s.OpSt;
  }
}

// Fills the document with party, CFOP, items, lines and totals. It leaves key, number, series,
// model, issuer and issue date to the caller, who must set them before WriteDocument. The draws
// come in a fixed order: the party, then the freight value or the number of items, then product,
// quantity and price for each item.
void DemoWriter::MakeDocument(const EstabDef& e, const Scenario& s, bool entry, TDateTime date, Document& doc) {
  const bool ipiBook = AssessesIpi(e);
  // Callers reuse one Document for many calls. Without this reset the lines and totals of the
  // previous one would be added to the new.
  doc = Document();
  doc.Entry = entry;
  doc.Company = e.Company;
  doc.Estab = e.Code;
  doc.Date = date;
  const bool toConsumer = s.Cfop % 1000 == 108;
  // Customers are drawn among taxpayers, except for CFOPs ending in 108, which want a non-taxpayer
  // from another state. For suppliers, carriers and the rest the condition is left open (-1).
  doc.Party =
      PickParty(s.Party, PartyFlagsOf(e), e, s.InternalOnly, s.Party == 'C' ? (toConsumer ? 0 : 1) : -1, toConsumer);
  const PartyDef& party = kParties[doc.Party];
  const String partyUf = party.Uf;
  const bool abroad = partyUf == "EX";
  const bool internal = partyUf == e.Uf || s.InternalOnly;
  int cfop = s.Cfop;
  if (cfop / 1000 != 7 && cfop / 1000 != 3) {
    // The first digit follows the party's place: 1, 2 or 3 for entries and 5, 6 or 7 for exits,
    // for the same state, another state and abroad. So 1101 from Minas Gerais to São Paulo becomes
    // 2101, and an import entered as 1102 becomes 3102.
    const int first = entry ? (abroad ? 3 : internal ? 1 : 2) : (abroad ? 7 : internal ? 5 : 6);
    cfop = first * 1000 + cfop % 1000;
  }
  // PickParty asks for another state here but may fall back on the establishment's own as a last
  // resort. 5108 is not in the catalogue, so such a sale is booked as an ordinary one.
  if (cfop == 5108) cfop = e.Kind == Profile::Industry ? 5101 : 5102;  // a consumer of the same state

  const double internalRate = StateOf(e.Uf).InternalRate;
  // Between states the rate runs from seller to buyer, so the two ends swap for an entry. An
  // establishment in Santa Catarina buys from São Paulo at 12% and sells to Bahia at 7%.
  // Operations with the party abroad are at rate 0.
  double operationRate = internal ? internalRate
                         : abroad ? 0
                                  : InterstateRate(entry ? partyUf : e.Uf, entry ? e.Uf : partyUf);

  // Draws a value from 180.00 to 3,200.00. The item goes into the lines but not into the
  // document's list, so freight has no product rows, and its PIS and COFINS rows are written
  // without a product.
  if (s.Category == 0) {  // freight: one line, no items
    Cents value = FRng.Int(18000, 320000);
    Item it;
    it.Cfop = cfop;
    it.Goods = value;
    it.AliqIcms = s.Mode == Icms::Taxed ? operationRate : 0;
    it.BaseIcms = s.Mode == Icms::Taxed ? value : 0;
    it.Icms = PercentOf(it.BaseIcms, it.AliqIcms);
    AddItemToLines(s, it, false, doc);
    doc.Goods = value;
    doc.Contabil = value;
    return;
  }

  // Goods under ST for the ST operations, the others for the rest, when the catalogue has them.
  const bool wantSt = s.StRow || s.Mode == Icms::StSubstituted;
  // The unfiltered list is kept for the fallback below.
  std::vector<const ProductDef*> products, all = ProductsOf(e.Company, s.Category);
  for (const ProductDef* p : all)
    if (p->St == wantSt) products.push_back(p);
  // Company 5, for example, has no goods under ST, so its ST entries use its ordinary products.
  // They then get no ST amounts, because these depend on the product's own flag.
  if (products.empty()) products = all;
  // The same product may be drawn twice; each draw becomes an item with its own sequence number.
  const int count = FRng.Int(1, 3);
  int seq = 0;
  for (int n = 0; n < count; ++n) {
    const ProductDef& p = *FRng.Pick(products);
    Item it;
    it.Product = &p;
    it.Cfop = cfop;
    // Quantities are whole numbers although the field is a double, so the conversion to Cents
    // below loses nothing.
    it.Quantity = p.Unit == String("KG") ? FRng.Int(50, 2500) : FRng.Int(1, 120);
    it.Unit = FRng.Int(static_cast<int>(p.MinPrice), static_cast<int>(p.MaxPrice));
    // The multiplication is done in whole cents, so no rounding enters here: 12 units at 4.50 are
    // 12 x 450 = 5,400, or 54.00.
    it.Goods = static_cast<Cents>(it.Quantity) * it.Unit;
    double rate = operationRate;
    // A product with a rate of its own, such as wine at 25, replaces the 18% of São Paulo on
    // internal operations only. Since the rate is part of the line's key, one document can end up
    // with several ICMS lines for the same CFOP.
    if (internal && p.SpRate != 0 && String(e.Uf) == "SP") rate = p.SpRate;
    // IPI: on invoices of industrial suppliers, and on the own production of an establishment that assesses it.
    const bool ipiCharged = (s.Ipi && p.AliqIpi > 0) && (entry ? (party.Flags & kIndustry) != 0 : true);
    // Credited IPI has both base and tax. IPI charged without credit has the tax alone, and goods
    // with rate 0 or exempt from ICMS go under exempt. What none of these cases covers ends under
    // others in the calculation after the ST.
    if (ipiBook && (s.Ipi || s.Category == 'P' || s.Category == 'R')) {
      it.AliqIpi = p.AliqIpi;
      if (ipiCharged && s.IpiCredit) {
        it.BaseIpi = it.Goods;
        it.Ipi = PercentOf(it.Goods, p.AliqIpi);
      } else if (ipiCharged) {
        it.Ipi = PercentOf(it.Goods, p.AliqIpi);
      } else if (s.Mode == Icms::Exempt || p.AliqIpi == 0) {
        it.IsentasIpi = it.Goods;
      }
    } else if (ipiCharged) {
      // An establishment outside the IPI assessment has no base to keep, but the tax still raises
      // what it pays and so the item's total.
      it.AliqIpi = p.AliqIpi;
      it.Ipi = PercentOf(it.Goods, p.AliqIpi);
    }
    if (s.Mode == Icms::Taxed) {
      it.AliqIcms = rate;
      // The ICMS base is the goods alone. IPI is charged on top and does not enter it.
      it.BaseIcms = it.Goods;
      it.Icms = PercentOf(it.Goods, rate);
    }
    if (s.StRow && p.St) {
      it.AliqSt = internalRate;
      // The ST base is goods plus IPI with a margin of 40%. For goods of 1,000.00 and IPI of 50.00
      // it is 1,470.00. At 18% that gives 264.60; less the operation's own ICMS of 180.00, the ST
      // is 84.60. Sold to another state at 12%, the own ICMS is 120.00 and the ST 144.60. The IPI
      // must therefore be known before this step.
      it.BaseSt = std::llround(static_cast<double>(it.Goods + it.Ipi) * 1.40);
      const Cents own = PercentOf(it.Goods, internal ? internalRate : rate);
      // The difference is not allowed to go below zero, so an own ICMS larger than the ST
      // calculation gives no ST instead of a negative tax.
      it.St = std::max<Cents>(0, PercentOf(it.BaseSt, internalRate) - own);
    }
    // Whatever goes into the document and is not IPI base: the rest of the IPI columns.
    if (ipiBook && (s.Ipi || s.Category == 'P' || s.Category == 'R'))
      it.OutrasIpi = it.Total() - it.BaseIpi - (it.BaseIpi != 0 ? it.Ipi : 0) - it.IsentasIpi;
    // Called only when all amounts of the item are final, because the lines take sums and keep no
    // link back to the item.
    AddItemToLines(s, it, ipiBook, doc);
    doc.Items.push_back(it);
    doc.Goods += it.Goods;
    doc.Contabil += it.Total();
    ++seq;
  }
}

// Draws eight digits from the document stream, so writing a note with an access key moves the
// stream too. The number, series, model, issuer and issue date must already be set, since they are
// all part of the key.
String DemoWriter::DocKey(const Document& d) {
  // NF-e access key: state, year and month, issuer, model, series, number, emission type, code and check digit.
  const EstabDef* own = nullptr;
  for (const EstabDef& e : kEstabs)
    if (e.Company == d.Company && e.Code == d.Estab) own = &e;
  // "P" marks a document issued by the establishment itself and "T" one issued by the other party;
  // the state and the CNPJ in the key follow the issuer. Imports are booked as own issue, so the
  // key does not need a state or a number for the party abroad.
  const bool ownIssue = d.Emitente == "P";
  const String uf = ownIssue ? own->Uf : kParties[d.Party].Uf;
  const String cnpj = ownIssue ? Cnpj(CompanyOf(d.Company).CnpjBase, d.Estab) : FPartyFederal[d.Party];
  int y, m, dd;
  CivilFromSerial(d.Issued, y, m, dd);
  // The parts have fixed widths: 2 + 2 + 2 + 14 + 2 + 3 + 9 + 1 + 8 = 43 digits, and the check
  // digit makes 44. An issuer's number shorter than 14 digits is filled with zeros on the left,
  // which keeps the parts after it in their places.
  String key = Pad(StateOf(uf).Ibge, 2) + Pad(y % 100, 2) + Pad(m, 2) +
               (cnpj.size() == 14 ? cnpj : String(14 - cnpj.size(), '0') + cnpj) + d.Modelo +
               Pad(StrToIntDef(d.Serie, 1), 3) + Pad(d.Number, 9) + "1" + Digits(FRng, 8);
  // Check digit by modulo 11: from the right, the digits are weighted 2 to 9 and then from 2
  // again. A sum of 376 leaves 2 when divided by 11 and gives 9; remainders 0 and 1 give 0, since
  // 11 and 10 do not fit in one digit.
  int sum = 0, w = 2;
  for (auto it = key.rbegin(); it != key.rend(); ++it) {
    sum += (*it - '0') * w;
    w = w == 9 ? 2 : w + 1;
  }
  const int r = sum % 11;
  key += static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
  return key;
}

// Columns the families' parts give every document of the office (payment indicator, fiscal history, the table
// of each fiscal line, the SPED codes of PIS and COFINS), written with the row: the parts update only the rows still without
// them, so a big demo is not rewritten row by row on a server. The rules are the parts' own
// (db/demo/ListingsBilling.cpp, TotalsKeys.cpp, Postings.cpp, TotalsPisCofins.cpp).
int PaymentIndicator(int64_t key) { return key % 10 < 4 ? 0 : key % 10 < 9 ? 1 : 2; }

// Two documents in three of the companies with fiscal histories (db/demo/Listings.cpp writes those of 1 and 2)
// name one (db/demo/TotalsKeys.cpp).
Variant FiscalHistory(int company, int64_t key) {
  // Key 7 gets history 8, and key 6, a multiple of 3, gets none. Because multiples of 3 are left
  // out, histories 1, 4, 7 and 10 do not come up.
  return (company == 1 || company == 2) && key % 3 != 0 ? Variant(static_cast<int>(1 + key % 12)) : Variant(Null);
}

// Decides by the last three digits, so the internal and interstate forms agree: 1202 and 2202 give
// 8, 5202 gives 9, 2556 gives 11, 1551 gives 12, 1353 gives 10, and an ordinary purchase or sale
// gives 4 or 2.
int LineTable(bool entry, int cfop) {
  const int op = cfop % 1000;
  if (!entry) return op >= 200 && op <= 299 ? 9 : 2;
  if (op >= 200 && op <= 299) return 8;
  if (op == 556) return 11;
  if (op >= 550 && op <= 555) return 12;
  if (op >= 350 && op <= 360) return 10;
  return 4;
}

// Stores a finished document: the header, its tax lines, the IPI not credited, the items and the
// PIS and COFINS rows. Values are added by position, so each list has to keep the order of the
// columns named in WriteDocuments. Except for the digits DocKey draws, everything follows from the
// document itself.
void DemoWriter::WriteDocument(const Document& d) {
  const PartyDef& party = kParties[d.Party];
  const Variant munic = IntOrNull(MunicOf(party.Munic));
  // The time of booking comes from the key rather than the random stream: a minute between 08:00
  // and 17:59. Key 1 gives 480 + 37 = 517 minutes, or 08:37.
  const Variant hour = TDateTime(d.Date + (8 * 60 + (d.Key * 37) % 600) / 1440.0);
  // Only electronic notes (55) and freight documents (57) have an access key. Rural producers'
  // notes and the store's receipts go without one and draw nothing.
  const String nfeKey = (d.Modelo == "55" || d.Modelo == "57") ? DocKey(d) : String();
  if (d.Entry) {
    FEnt->Add({d.Company,
               d.Key,
               d.Estab,
               d.Party + 1,
               party.Uf,
               munic,
               d.Date,
               d.Issued,
               hour,
               d.Number,
               Null,
               d.Especie,
               d.Serie,
               TextOrNull(""),
               d.Modelo,
               TextOrNull(nfeKey),
               d.Emitente,
               Money(d.Contabil),
               Money(d.Goods),
               Money(0),
               Money(0),
               d.Cancelled ? "1" : "0",
               TextOrNull(d.ComplHist),
               PaymentIndicator(d.Key),
               FiscalHistory(d.Company, d.Key)});
  } else {
    // The exits have one column more than the entries, the taxpayer flag, placed just before the
    // amounts. It is taken from the party as it stands now, so a receipt changed to the final
    // consumer is stored as a sale to a non-taxpayer.
    FSai->Add({d.Company,
               d.Key,
               d.Estab,
               d.Party + 1,
               party.Uf,
               munic,
               d.Date,
               d.Issued,
               hour,
               d.Number,
               d.NumberEnd == 0 ? Null : Variant(d.NumberEnd),
               d.Especie,
               d.Serie,
               TextOrNull(""),
               d.Modelo,
               TextOrNull(nfeKey),
               d.Emitente,
               party.Contribuinte ? "1" : "0",
               Money(d.Contabil),
               Money(d.Goods),
               Money(0),
               Money(0),
               d.Cancelled ? "1" : "0",
               TextOrNull(d.ComplHist),
               PaymentIndicator(d.Key),
               FiscalHistory(d.Company, d.Key)});
  }
  // The lines come sorted by CFOP, so remembering the last one saves looking up the same code for
  // its ICMS, IPI and ST lines.
  const CfopDef* lastCfop = nullptr;
  for (const auto& [key, line] : d.Lines) {
    const auto& [cfop, tipo, rate] = key;
    if (lastCfop == nullptr || lastCfop->Code != cfop) lastCfop = &CfopOf(cfop);
    std::vector<Variant> v = {d.Company,
                              d.Key,
                              cfop,
                              tipo,
                              rate,
                              d.Estab,
                              d.Date,
                              Money(line.Contabil),
                              Money(line.Base),
                              Money(line.Tax),
                              Money(line.Isentas),
                              Money(line.Outras),
                              Money(line.ExAdic),
                              IntOrNull(line.OpCode),
                              lastCfop->Account,
                              LineTable(d.Entry, cfop)};
    (d.Entry ? FEntCfop : FSaiCfop)->Add(std::move(v));
  }
  // Only entries have this detail table. Exits may collect such amounts as well, but they are not
  // stored.
  if (d.Entry)
    for (const auto& [key, amount] : d.IpiNotCredited)
      FEntDet->Add({d.Company, d.Key, 1, key.first, key.second, d.Estab, d.Date, Money(amount)});
  // Counts from 1 in the order of the items. The PIS and COFINS rows below number their rows by
  // the same positions, so both tables refer to the same item by the same number.
  int seq = 0;
  for (const Item& it : d.Items) {
    ++seq;
    // Tested in this order: an item with ICMS is 000 even when it also has ST, one with an ST base
    // but no own ICMS is 060, and the rest are 090.
    const String cst = it.Icms != 0 ? "000" : it.BaseSt != 0 ? "060" : "090";
    std::vector<Variant> v = {d.Company,
                              d.Key,
                              seq,
                              d.Estab,
                              d.Date,
                              it.Product->Code,
                              it.Cfop,
                              it.Quantity,
                              Money(it.Unit),
                              Money(it.Goods),
                              Money(0),
                              Money(0),
                              Money(0),
                              Money(0),
                              Money(0),
                              it.AliqIcms,
                              Money(it.BaseIcms),
                              Money(it.Icms),
                              it.AliqIpi,
                              Money(it.BaseIpi),
                              Money(it.Ipi),
                              Money(it.IsentasIpi),
                              Money(it.OutrasIpi),
                              Money(it.BaseSt),
                              Money(it.St),
                              cst,
                              it.Ipi != 0 ? (d.Entry ? "00" : "50") : (d.Entry ? "49" : "99")};
    (d.Entry ? FEntProd : FSaiProd)->Add(std::move(v));
  }
  // PIS and COFINS on purchases for resale or production and on sales (non-cumulative for lucro real).
  std::map<int, Cents> bases;
  // Only ICMS lines with a base count, so the base for PIS and COFINS is that of the taxed goods.
  // Exempt exports, goods whose ST was already paid and cancelled documents have no base and get
  // no rows.
  for (const auto& [key, line] : d.Lines)
    if (std::get<1>(key) == 1 && line.Base != 0) bases[std::get<0>(key)] += line.Base;
  const bool real = CompanyOf(d.Company).Regime == 1;
  // The Simples Nacional pays PIS and COFINS within its single tax: no lines of their own.
  if ((!d.Entry || real) && CompanyOf(d.Company).Regime != 3) {
    // The non-cumulative rates apply to lucro real and the cumulative ones to lucro presumido.
    // Purchases get here only for lucro real, the regime that takes credits on them.
    const double pis = real ? 1.65 : 0.65, cofins = real ? 7.6 : 3.0;
    const String cst = d.Entry ? "50" : "01";
    // One row per product line of the CFOP's taxed items; the last line takes what rounding left, so that the
    // CFOP's sums are the amounts its single row held before.
    int extra = 1000;
    for (const auto& [cfop, base] : bases) {
      std::vector<std::pair<int, const Item*>> lines;
      // The position in the item list, plus one, is the item's sequence number, and is kept with
      // it for the row.
      for (size_t i = 0; i < d.Items.size(); ++i)
        if (d.Items[i].Cfop == cfop && d.Items[i].BaseIcms != 0) lines.push_back({static_cast<int>(i) + 1, &d.Items[i]});
      // The amounts are first worked out on the whole CFOP and then handed out. With a base of
      // 1,000.00 at 1.65% the PIS is 16.50; items of 600.00 and 400.00 give a first row of 9.90,
      // and the last takes the remaining 6.60. A cent lost or gained by rounding the rows one by
      // one thus ends in the last row and not in the sum.
      Cents baseLeft = base, pisLeft = PercentOf(base, pis), cofinsLeft = PercentOf(base, cofins);
      // Runs at least once, so that a base without items, as for freight, still gets its row.
      for (size_t n = 0; n < std::max<size_t>(lines.size(), 1); ++n) {
        const bool last = n + 1 >= lines.size();
        // Null only when the CFOP has no items. The single pass is then also the last one, so the
        // item's base below is not read in that case.
        const Item* it = lines.empty() ? nullptr : lines[n].second;
        const Cents b = last ? baseLeft : it->BaseIcms;
        const Cents vp = last ? pisLeft : PercentOf(b, pis), vc = last ? cofinsLeft : PercentOf(b, cofins);
        baseLeft -= b;
        pisLeft -= vp;
        cofinsLeft -= vc;
        std::vector<Variant> v = {d.Company,
                                  d.Key,
                                  it ? lines[n].first : extra++,
                                  it ? Variant(it->Product->Code) : Variant(Null),
                                  cfop,
                                  d.Estab,
                                  d.Date,
                                  cst,
                                  cst,
                                  Money(it ? it->Goods : b),
                                  Money(b),
                                  it ? it->Quantity : 0.0,
                                  pis,
                                  Money(vp),
                                  cofins,
                                  Money(vc),
                                  cst,
                                  Money(b),
                                  cst,
                                  Money(b)};
        const char* spedCode = d.Entry ? (real ? "4.3.07.101" : "4.3.07.102") : (real ? "4.3.10.01" : "4.3.11.01");
        // Fills the two columns that WriteDocuments added at the end of the lists, named as credit
        // types for the entries and as debit types for the exits.
        v.insert(v.end(), {spedCode, spedCode});
        (d.Entry ? FEntPisCofins : FSaiPisCofins)->Add(std::move(v));
      }
    }
  }
}

// The days of the month the establishment works: within its activity, Sundays off.
std::vector<int> WorkDays(const EstabDef& e, int month) {
  // Days in ascending order, empty when the month lies outside the activity. Callers draw a
  // position in this list, so its length affects the documents and they must test for an empty one
  // first.
  std::vector<int> workDays;
  for (int d = 1; d <= DaysInMonth(kDemoYear, month); ++d) {
    const TDateTime date = Day(kDemoYear, month, d);
    if (date < e.Start || date > e.End || IsSunday(kDemoYear, month, d)) continue;
    workDays.push_back(d);
  }
  return workDays;
}

// Books one month of an establishment: the entries, the own notes, the receipts of a store and the
// annexes of Rio Grande do Sul. Entries are stored as they are drawn, because their numbers belong
// to other issuers. Own notes are collected first, since their numbers have to follow their dates.
void DemoWriter::BookMonth(const EstabDef& e, int month) {
  const std::vector<int> workDays = WorkDays(e, month);
  // Returns before the first draw, so a month without activity takes nothing from the stream.
  if (workDays.empty()) return;
  // Months cut by the start or end of the activity book fewer documents, but never none.
  const double share =
      static_cast<double>(workDays.size()) / 25.0 > 1 ? 1 : static_cast<double>(workDays.size()) / 25.0;
  // A draw of 40 in a month with 12 working days is 40 x 12/25 = 19.2, cut to 19 at scale 1.
  // Months with more than 25 working days count as full. The minimum of 3 also guarantees that the
  // annexes below have entries to choose from.
  auto scaled = [&](int lo, int hi) {
    const int n = static_cast<int>(FRng.Int(lo, hi) * share * FScale);
    return n < 3 ? 3 : n;
  };
  const std::vector<Scenario>& entries = e.Kind == Profile::Industry    ? kIndustryEntries
                                         : e.Kind == Profile::Wholesale ? kWholesaleEntries
                                                                        : kRetailEntries;
  const std::vector<Scenario>& exits = e.Kind == Profile::Industry    ? kIndustryExits
                                       : e.Kind == Profile::Wholesale ? kWholesaleExits
                                                                      : kRetailExits;
  const int entryCount = e.Kind == Profile::Retail ? scaled(20, 32) : scaled(24, 40);
  const int exitCount = e.Kind == Profile::Retail ? scaled(8, 14) : scaled(34, 58);

  std::vector<Document> docs;
  std::vector<std::pair<int64_t, TDateTime>> booked;
  Document doc;
  for (int i = 0; i < entryCount; ++i) {
    const int day = workDays[static_cast<size_t>(FRng.Int(0, static_cast<int>(workDays.size()) - 1))];
    const Scenario* pick = &PickScenario(FRng, entries);
    while (pick->Party == 'R' && e.Company == 1) pick = &PickScenario(FRng, entries);  // no farm goods in hardware
    const Scenario& s = *pick;
    MakeDocument(e, s, true, Day(kDemoYear, month, day), doc);
    doc.Key = ++FNextKeyEnt[e.Company];
    // Received documents were issued up to four days before they were booked, so the issue date
    // can fall in the previous month. The registers go by the booking date.
    doc.Issued = TDateTime(doc.Date - FRng.Int(0, 4));
    const PartyDef& party = kParties[doc.Party];
    // Freight has its own kind and model, and a rural producer's note is model 04.
    // WriteAssessmentTotals finds the notes for the presumed credit by that model.
    if (s.Category == 0) {
      doc.Especie = "CTE";
      doc.Modelo = "57";
    } else if (party.Kind == 'R') {
      doc.Especie = "NFP";
      doc.Modelo = "04";
    } else {
      doc.Especie = "NFE";
      doc.Modelo = "55";
    }
    doc.Serie = party.Kind == 'R' ? "1" : IntToStr(FRng.Int(1, 3));
    doc.Number = FRng.Int(1000, 250000);
    doc.Emitente = "T";
    if (FRng.Chance(12)) doc.ComplHist = kComplHists[FRng.Int(0, 6)];
    WriteDocument(doc);
    // Kept for the annexes of Rio Grande do Sul, which refer to entries by key and date.
    booked.emplace_back(doc.Key, doc.Date);
  }

  auto ownNumber = [&](int series) { return ++FNextNumber[{e.Company * 10 + e.Code, series}]; };
  for (int i = 0; i < exitCount; ++i) {
    const int day = workDays[static_cast<size_t>(FRng.Int(0, static_cast<int>(workDays.size()) - 1))];
    const Scenario& s = PickScenario(FRng, exits);
    MakeDocument(e, s, false, Day(kDemoYear, month, day), doc);
    doc.Issued = doc.Date;
    doc.Especie = "NFE";
    doc.Modelo = "55";
    doc.Serie = "1";
    doc.Emitente = "P";
    if (FRng.Chance(8)) doc.ComplHist = kComplHists[FRng.Int(0, 6)];
    // A cancelled note keeps its number and CFOP with zero amounts.
    if (FRng.Chance(2)) {
      doc.Cancelled = true;
      doc.ComplHist = "NF-e cancelada.";
      doc.Items.clear();
      doc.IpiNotCredited.clear();
      // The CFOP has to be read before the lines are cleared. There is at least one line, because
      // MakeDocument adds one for the freight or for each item. The zero line that replaces them
      // keeps the note visible under its CFOP.
      const int cfop = std::get<0>(doc.Lines.begin()->first);
      doc.Lines.clear();
      doc.Lines[{cfop, 1, 0.0}] = TaxLine();
      doc.Contabil = doc.Goods = 0;
    }
    // Stored as a copy, as the same Document is used again for the next note. It has no key or
    // number yet.
    docs.push_back(doc);
  }
  // Own notes are numbered in date order.
  std::stable_sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.Date < b.Date; });
  // Key and number are given after the sort, so both rise with the date within the month. The
  // number has to be set before the note is written because it is part of the access key.
  for (Document& d : docs) {
    d.Key = ++FNextKeySai[e.Company];
    d.Number = ownNumber(1);
    WriteDocument(d);
  }

  // Cupons fiscais of the store: a few per working day, numbered on by the ECF.
  if (e.Kind == Profile::Retail) {
    for (int day : workDays) {
      const int n = FRng.Int(2, 4) * FScale;
      for (int i = 0; i < n; ++i) {
        const Scenario& s = PickScenario(FRng, exits);
        MakeDocument(e, s, false, Day(kDemoYear, month, day), doc);
        // MakeDocument has already chosen a customer, and the final consumer takes its place. The
        // retail sales are internal only, so CFOP and rates remain those of a sale within the
        // state.
        doc.Party = PickParty('F', 0, e, false, -1, false);
        doc.Key = ++FNextKeySai[e.Company];
        doc.Issued = doc.Date;
        doc.Especie = "CF";
        doc.Modelo = "2D";
        doc.Serie = "ECF";
        doc.Emitente = "P";
        doc.Number = ++FNextCupom[{e.Company * 10 + e.Code, 1}];
        if (FRng.Chance(1)) {
          doc.Cancelled = true;
          doc.Items.clear();
          // Same treatment as a cancelled note: the CFOP is taken first, then one line with zero
          // amounts replaces the rest.
          const int cfop = std::get<0>(doc.Lines.begin()->first);
          doc.Lines.clear();
          doc.Lines[{cfop, 1, 0.0}] = TaxLine();
          doc.Contabil = doc.Goods = 0;
        }
        WriteDocument(doc);
      }
    }
  }

  // RS annexes: credits and debits taken on some entries of the month.
  if (String(e.Uf) == "RS") {
    // Two credits of type 14 and one debit of type 15 each month, from 15.00 to 950.00. The same
    // entry can be drawn more than once; the sequence number keeps the rows apart.
    // WriteAssessmentTotals adds them to the month's credits and debits.
    for (int i = 0; i < 3; ++i) {
      const auto& [key, date] = booked[static_cast<size_t>(FRng.Int(0, static_cast<int>(booked.size()) - 1))];
      FEntAnexo->Add({e.Company, key, i + 1, e.Code, i == 2 ? 15 : 14, date, date, Money(FRng.Int(1500, 95000))});
    }
  }
}

// Opens the document tables and books in three passes: the ordinary establishments from the shared
// stream, then the later ones, then each seeded one from its own. The order keeps the results
// apart, as a pass can change without touching what the passes before it wrote.
void DemoWriter::WriteDocuments() {
  // "@KEY" stands for the document key, whose column has a different name on the entries and exits
  // side.
  const std::vector<String> head = {"CODIGOEMPRESA", "@KEY",        "CODIGOESTAB", "CODIGOPESSOA",    "SIGLAESTADO",
                                    "CODIGOMUNIC",   "DATALCTOFIS", "DATAEMISSAO", "DATAHORALCTOFIS", "NUMERONF",
                                    "NUMERONFFINAL", "ESPECIENF",   "SERIENF",     "SUBSERIENF",      "CDMODELO",
                                    "CHAVENFE",      "EMITENTENF"};
  const std::vector<String> tail = {"VALORCONTABIL", "VALORPRODUTOS", "VALORFRETE",    "VALORDESCONTO",
                                    "CANCELADA",     "COMPLHIST",     "INDPAGTO",      "CODIGOHISTFIS"};
  const std::vector<String> cfop = {"CODIGOEMPRESA",
                                    "@KEY",
                                    "CODIGOCFOP",
                                    "TIPOIMPOSTO",
                                    "ALIQIMPOSTO",
                                    "CODIGOESTAB",
                                    "DATALCTOFIS",
                                    "VALORCONTABIL",
                                    "BASEIMPOSTO",
                                    "VALORIMPOSTO",
                                    "ISENTASIMPOSTO",
                                    "OUTRASIMPOSTO",
                                    "VALOREXVALORADICIONAL",
                                    "CODIGOOPERACAOFIS",
                                    "CONTACTBLIVRO",
                                    "CODIGOTABCTBFIS"};
  const std::vector<String> prod = {
      "CODIGOEMPRESA",  "@KEY",           "SEQ",           "CODIGOESTAB", "DATALCTOFIS",     "CODIGOPRODUTO",
      "CODIGOCFOP",     "QUANTIDADE",     "VALORUNITARIO", "VALORTOTAL",  "VALORDESCONTO",   "VALORDESPESA",
      "VLRFRETE",       "VLRSEGURO",      "ABATNAOTRIB",   "ALIQICMS",    "BASECALCULOICMS", "VALORICMS",
      "ALIQIPI",        "BASECALCULOIPI", "VALORIPI",      "ISENTASIPI",  "OUTRASIPI",       "BASECALCULOSUBTRIBUT",
      "VALORSUBTRIBUT", "CSTICMS",        "CSTIPI"};
  const std::vector<String> pis = {"CODIGOEMPRESA",       "@KEY",           "SEQ",                  "CODIGOPRODUTO",
                                   "CODIGOCFOP",          "CODIGOESTAB",    "DATALCTOFIS",          "CDSITUATRIBUTPIS",
                                   "CDSITUATRIBUTCOFINS", "RECEITAPISCOFINS", "BASECALCULOPISCOFINS", "QUANTIDADE",
                                   "ALIQPIS",             "VALORPIS",       "ALIQCOFINS",           "VALORCOFINS",
                                   "CSTPIS",              "BASEPIS",        "CSTCOFINS",            "BASECOFINS"};
  std::vector<String> pisEnt = pis, pisSai = pis;
  pisEnt.insert(pisEnt.end(), {"TIPOCREDITO", "TIPOCREDITOPIS"});
  pisSai.insert(pisSai.end(), {"TIPODEBITO", "TIPODEBITOPIS"});
  // Takes the list by value, so the shared lists stay unchanged for the next table. For the
  // entries it turns "@KEY" into CHAVELCTOFISENT and puts the extra columns at the end.
  auto with = [](std::vector<String> cols, const String& key, const std::vector<String>& more = {}) {
    for (String& c : cols)
      if (c == "@KEY") c = key;
    cols.insert(cols.end(), more.begin(), more.end());
    return cols;
  };
  FEnt = std::make_unique<Inserter>(FConn, "LCTOFISENT", with(head, "CHAVELCTOFISENT", tail));
  std::vector<String> saiTail = tail;
  // Placed at the front of the tail, which is where WriteDocument gives the value for an exit,
  // between the issuer and the amounts.
  saiTail.insert(saiTail.begin(), "CONTRIBUINTE");
  FSai = std::make_unique<Inserter>(FConn, "LCTOFISSAI", with(head, "CHAVELCTOFISSAI", saiTail));
  FEntCfop = std::make_unique<Inserter>(FConn, "LCTOFISENTCFOP", with(cfop, "CHAVELCTOFISENT"));
  FSaiCfop = std::make_unique<Inserter>(FConn, "LCTOFISSAICFOP", with(cfop, "CHAVELCTOFISSAI"));
  FEntProd = std::make_unique<Inserter>(FConn, "LCTOFISENTPRODUTO", with(prod, "CHAVELCTOFISENT"));
  FSaiProd = std::make_unique<Inserter>(FConn, "LCTOFISSAIPRODUTO", with(prod, "CHAVELCTOFISSAI"));
  FEntPisCofins = std::make_unique<Inserter>(FConn, "LCTOFISENTPISCOFINS", with(pisEnt, "CHAVELCTOFISENT"));
  FSaiPisCofins = std::make_unique<Inserter>(FConn, "LCTOFISSAIPISCOFINS", with(pisSai, "CHAVELCTOFISSAI"));
  FEntDet =
      std::make_unique<Inserter>(FConn, "LCTOFISENTCFOPDET",
                                 std::vector<String>{"CODIGOEMPRESA", "CHAVELCTOFISENT", "TIPOIMPOSTO", "CODIGOCFOP",
                                                     "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS", "OUTRAS"});
  FEntAnexo = std::make_unique<Inserter>(
      FConn, "LCTOFISENTANEXORS",
      std::vector<String>{"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "CODIGOESTAB", "TIPOANEXO", "DATALCTOFIS",
                          "DATALCTOCREDDEB", "VALORDEBITOCREDITO"});
  // The months are the outer loop: January of all ordinary establishments comes before February of
  // any. Keys therefore rise month by month across a company, and swapping the loops would change
  // every document of this pass.
  for (int month = 1; month <= 12; ++month)
    for (const EstabDef& e : kEstabs)
      if (!e.Later && !e.Seed) BookMonth(e, month);
  WriteLaterDocuments();
  for (const EstabDef& e : kEstabs) {
    if (!e.Seed) continue;
    // Starting again from the establishment's own seed makes its documents independent of how much
    // was drawn before, and of the other seeded establishments.
    FRng = Rng(e.Seed);
    // Seeded establishments may deal with every party of kParties, apart from the ones bound to
    // another state by Local.
    FLaterParties = FSeededParties = true;
    for (int month = 1; month <= 12; ++month) {
      BookMonth(e, month);
      if (e.Extras) BookAssessmentExtras(e, month);
    }
    FLaterParties = FSeededParties = false;
  }
}

// ---------------------------------------------------------------------------------------------------
// Later establishments: Goiânia (GO), whose entries register lists the cheques received as other ICMS
// operations (39801), and Maceió (AL), whose assessment book prints long texts and rural producers' notes;
// and the own-state ST that the Joinville wholesaler retains as substitute on its sales of drinks and sweets
// in SC (DIME quadro 11). All of it is booked after the other establishments, from a random stream of its
// own, so that the documents and figures of the others stay as they were.
// ---------------------------------------------------------------------------------------------------

void DemoWriter::WriteLaterDocuments() {
  // A fixed seed instead of the current state of the stream, so these documents stay the same even
  // if the first pass draws more or less.
  FRng = Rng(20260601);
  FLaterParties = true;
  for (int month = 1; month <= 12; ++month)
    for (const EstabDef& e : kEstabs)
      if (e.Later) BookMonth(e, month);

  // Finds the Joinville wholesaler, the only establishment with own-state ST sales. CFOP 5403 is
  // not in the wholesale scenarios, so WriteOptionsAndBooks did not create its row and it is added
  // here.
  for (const EstabDef& e : kEstabs) {
    if (e.Company != 2 || e.Code != 1) continue;
    const CfopDef& sale = CfopOf(5403);
    Inserter cfop(
        FConn, "CFOP",
        {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO", "FORMAFATURAMENTO"});
    cfop.Add({e.Company, e.Code, sale.Code, sale.Descr, 0, sale.Account, 1});
    for (int month = 1; month <= 12; ++month) BookOwnStateStSales(e, month);
  }
  for (const EstabDef& e : kEstabs)
    if (e.Later && String(e.Uf) == "GO") WriteGoOtherOperations(e);

  Inserter obs(FConn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  for (const EstabDef& e : kEstabs)
    if (e.Later && String(e.Uf) == "AL")
      obs.Add({e.Company, e.Code, 6, 101, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
               "Crédito presumido apropriado sobre as aquisições de produtores rurais inscritos no estado, conforme as "
               "notas relacionadas no resumo."});
  // Switched off again, because the flag belongs to the writer and not to this pass.
  FLaterParties = false;
}

// Sales to SC taxpayers of goods under ST, the ST retained by the establishment as substitute; own series 2.
void DemoWriter::BookOwnStateStSales(const EstabDef& e, int month) {
  // Uses operation 11410, the one for Santa Catarina, which AddItemToLines stores as it is. Being
  // internal only, it stays 5403, and the ST it retains is what fills DIME quadro 11.
  static const Scenario kSale = {5403, Icms::Taxed, 'C', 'G', false, false, true, 0, 11410, true, 1};
  const std::vector<int> workDays = WorkDays(e, month);
  if (workDays.empty()) return;
  // Between three and six sales a month, whatever the scale. The vector is built with its final
  // size and MakeDocument fills each place.
  std::vector<Document> docs(static_cast<size_t>(FRng.Int(3, 6)));
  for (Document& doc : docs) {
    const int day = workDays[static_cast<size_t>(FRng.Int(0, static_cast<int>(workDays.size()) - 1))];
    MakeDocument(e, kSale, false, Day(kDemoYear, month, day), doc);
    doc.Issued = doc.Date;
    doc.Especie = "NFE";
    doc.Modelo = "55";
    doc.Serie = "2";
    doc.Emitente = "P";
    doc.ComplHist = "ICMS retido por substituição tributária na condição de contribuinte substituto.";
  }
  std::stable_sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.Date < b.Date; });
  // As with the ordinary notes, keys and numbers come after the sort by date, here from the
  // counter for series 2.
  for (Document& d : docs) {
    d.Key = ++FNextKeySai[e.Company];
    d.Number = ++FNextNumber[{e.Company * 10 + e.Code, 2}];
    WriteDocument(d);
  }
}

// Cheques received, entered as other ICMS operations of GO (39801): a few every month.
void DemoWriter::WriteGoOtherOperations(const EstabDef& e) {
  static const char* const banks[] = {"Banco do Brasil", "Caixa Econômica Federal", "Itaú Unibanco", "Bradesco",
                                      "Sicoob"};
  Inserter ins(FConn, "OUTRAOPERACAOICMSGO",
               {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                "VALOROUTRAOPERACAOFIS"});
  for (int month = 1; month <= 12; ++month) {
    const std::vector<int> workDays = WorkDays(e, month);
    if (workDays.empty()) continue;
    std::vector<int> days(static_cast<size_t>(FRng.Int(2, 5)));
    for (int& day : days) day = workDays[static_cast<size_t>(FRng.Int(0, static_cast<int>(workDays.size()) - 1))];
    // Sorted so that the sequence number, which starts again every month, follows the dates. Two
    // cheques may fall on the same day.
    std::sort(days.begin(), days.end());
    int seq = 0;
    for (int day : days) {
      const String text = "Cheque nº " + Pad(FRng.Int(1, 999999), 6) + " - " + banks[FRng.Int(0, 4)];
      // Amounts from 350.00 to 18,500.00. They go into their own table, and WriteAssessmentTotals
      // does not count them in the ICMS of the month.
      ins.Add({e.Company, e.Code, 39801, Day(kDemoYear, month, day), ++seq, text, Money(FRng.Int(35000, 1850000))});
    }
  }
}

// What every later assessment book prints beside the establishment's ordinary year, booked each month from its
// own stream: a sale of goods under ST as substitute (within the state or to another, so that both ST pages
// show) and an import (CFOP 3102). No CFOP with a complement: the registers' CFOP columns cannot show one.
void DemoWriter::BookAssessmentExtras(const EstabDef& e, int month) {
  // Not limited to the state, so the customer decides between 5403 with operation 11400 and 6403
  // with 11401.
  static const Scenario kStSale = {5403, Icms::Taxed, 'C', 'G', false, false, true, 0, 11400, false, 1};
  // Given as a domestic purchase; MakeDocument turns 1102 into 3102 because the party is abroad.
  // Its whole value goes under others, so the import brings no ICMS credit.
  static const Scenario kImport = {1102, Icms::Other, 'X', 'G', false, false, false, 0, 0, false, 1};
  // The CFOP rows are needed once, and the first call of the year adds them. This stands before
  // the test for working days, because an establishment that opened later in the year must get
  // them as well.
  if (month == 1) {
    Inserter cfop(
        FConn, "CFOP",
        {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO", "FORMAFATURAMENTO"});
    for (int code : {3102, 5403, 6403}) {
      const CfopDef& d = CfopOf(code);
      cfop.Add({e.Company, e.Code, code, d.Descr, 0, d.Account, code >= 5000 ? 1 : 0});
    }
  }
  const std::vector<int> workDays = WorkDays(e, month);
  if (workDays.empty()) return;
  auto day = [&] { return workDays[static_cast<size_t>(FRng.Int(0, static_cast<int>(workDays.size()) - 1))]; };
  Document doc;
  // The day is drawn before the call begins, so it precedes the draws for party and items.
  MakeDocument(e, kImport, true, Day(kDemoYear, month, day()), doc);
  doc.Key = ++FNextKeyEnt[e.Company];
  doc.Issued = doc.Date;
  doc.Especie = "NFE";
  doc.Modelo = "55";
  doc.Serie = "1";
  doc.Number = FRng.Int(1000, 250000);
  // The importer issues the note itself. DocKey therefore uses the establishment's state and CNPJ
  // and not those of the party abroad.
  doc.Emitente = "P";
  doc.ComplHist = "Importação de mercadorias - DI registrada no mês.";
  WriteDocument(doc);

  // Resets the Document used for the import, so all the header fields have to be set again below.
  MakeDocument(e, kStSale, false, Day(kDemoYear, month, day()), doc);
  doc.ComplHist = "ICMS retido por substituição tributária na condição de contribuinte substituto.";
  doc.Issued = doc.Date;
  doc.Especie = "NFE";
  doc.Modelo = "55";
  doc.Serie = "2";
  doc.Emitente = "P";
  doc.Key = ++FNextKeySai[e.Company];
  doc.Number = ++FNextNumber[{e.Company * 10 + e.Code, 2}];
  WriteDocument(doc);
}

// The monthly IPI assessment of the establishments that assess IPI, from the IPI lines of their documents on the
// CFOPs that assess IPI; a credit balance is carried to the next month.
void WriteIpiAssessment(TnDMConexao& conn) {
  // The pair holds debits first and credits second; the exits fill the first and the entries the
  // second.
  std::map<std::tuple<int, int, int>, std::pair<Cents, Cents>> months;  // (company, estab, month) -> debits, credits
  for (const bool entry : {true, false}) {
    const String side = entry ? "ENT" : "SAI";
    // The database adds up by day and the loop below by month. The join with the document leaves
    // out cancelled ones, and the join with the CFOP keeps only codes for which the establishment
    // assesses IPI.
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select L.CODIGOEMPRESA, L.CODIGOESTAB, L.DATALCTOFIS, sum(L.VALORIMPOSTO) as VALOR from LCTOFIS" + side +
        "CFOP L join LCTOFIS" + side + " D on D.CODIGOEMPRESA = L.CODIGOEMPRESA and D.CHAVELCTOFIS" + side +
        " = L.CHAVELCTOFIS" + side +
        " join CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.CODIGOESTAB = L.CODIGOESTAB and C.CODIGOCFOP = "
        "L.CODIGOCFOP where D.CANCELADA = '0' and L.TIPOIMPOSTO = 10 and C.APURAIPI = 1 group by L.CODIGOEMPRESA, "
        "L.CODIGOESTAB, L.DATALCTOFIS"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->FieldByName("DATALCTOFIS")->AsDateTime(), y, m, d);
      // Documents booked in another year would otherwise fall into the same month of the demo
      // year.
      if (y != kDemoYear) continue;
      auto& [debits, credits] =
          months[{ds->FieldByName("CODIGOEMPRESA")->AsInteger(), ds->FieldByName("CODIGOESTAB")->AsInteger(), m}];
      (entry ? credits : debits) += std::llround(ds->FieldByName("VALOR")->AsFloat() * 100.0);
    }
  }
  Inserter total(conn, "TOTALIPI", {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  for (const EstabDef& e : kEstabs) {
    // The carried balance starts at zero for the year, and the months have to be taken in order,
    // because each needs the one before.
    if (!AssessesIpi(e)) continue;
    Cents carried = 0;
    for (int m = 1; m <= 12; ++m) {
      // A month without IPI lines is created here with zeros, so all twelve months get their rows.
      const auto [debits, credits] = months[{e.Company, e.Code, m}];
      // With debits of 1,000.00 and credits of 1,300.00 nothing is owed and 300.00 is carried. If
      // the next month has debits of 900.00 and credits of 500.00, its credits come to 800.00 and
      // 100.00 is owed. At most one of the two balances is above zero.
      const Cents allCredits = credits + carried;
      const Cents owed = debits > allCredits ? debits - allCredits : 0;
      const Cents left = allCredits > debits ? allCredits - debits : 0;
      const TDateTime first = Day(kDemoYear, m, 1);
      // Item 427 already contains the balance carried from the month before, which item 8203 shows
      // by itself.
      for (const auto& [code, value] : std::vector<std::pair<int, Cents>>{{420, debits},
                                                                          {423, debits},
                                                                          {424, credits},
                                                                          {8203, carried},
                                                                          {427, allCredits},
                                                                          {428, owed},
                                                                          {429, left}})
        total.Add({e.Company, e.Code, first, code, Money(value)});
      carried = left;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Assessment totals: the monthly ICMS assessment of every establishment, worked out from its booked
// documents (own ICMS, ST by destination, DIFAL/FCP of sales to consumers of other states), stored as the
// assessment modules read it: TOTALICMSOUTROS for SP, TOTALICMSRS (normal regime for Porto Alegre from
// 2026, simplified items for Pelotas), TOTALICMSSC with the DIME quadros, TOTALSUBTRIBUT, TOTALDIFALFCP and
// the state debits to pay. Credit balances are carried to the next month.
// ---------------------------------------------------------------------------------------------------

Cents CentsOf(TField* f) { return std::llround(f->AsFloat() * 100.0); }

// What one establishment's documents of one month add up to, in cents, collected from several
// queries before any total is written. Own ICMS and ST are kept apart, and the maps split them
// further by CFOP digit or destination.
struct AssessmentMonth {
  Cents Debit = 0, Credit = 0, StDebit = 0, ContabilIn = 0, ContabilOut = 0, BaseIn = 0, BaseOut = 0;
  // From the annexes of Rio Grande do Sul: type 14 goes to the credits and any other type to the
  // debits.
  Cents AnnexCredit = 0, AnnexDebit = 0;
  std::map<char, Cents> DebitByDigit, CreditByDigit;        // first CFOP digit
  std::map<String, std::pair<Cents, Cents>> St;             // destination -> tax, base
  std::map<String, std::tuple<Cents, Cents, Cents>> Difal;  // destination -> DIFAL, FCP, base
  // Exits that were not cancelled, receipts included.
  int Documents = 0;
  struct Rural {
    int Party;
    TDateTime Date;
    int Number;
    Cents Value;
  };
  // At most three per month, the earliest by date and number. Only these give a presumed credit,
  // so the credit and the lines that document it match.
  std::vector<Rural> RuralNotes;
};

// The items of the states' assessment totals, the DIME quadros' lines and Porto Alegre's RS option: what the
// totals below are stored under, written with the office so that the parts find them.
void WriteAssessmentCatalog(TnDMConexao& conn) {
  struct Op {
    int Code;
    const char* Descr;
    const char* Classif;
  };
  // These are operation codes, not CFOPs: 1101 and 1102 are items of the DIFAL here, although the
  // same numbers exist as CFOPs. Each code that WriteAssessmentTotals stores has to be described
  // in this list.
  static const Op ops[] = {
      {1598, "Por saídas/prestações com débito do imposto", nullptr},
      {1599, "Outros débitos", nullptr},
      {1600, "Estornos de créditos", nullptr},
      {1601, "(=) Total dos débitos", nullptr},
      {1604, "Por entradas/aquisições com crédito do imposto", nullptr},
      {1605, "Outros créditos", nullptr},
      {1606, "Estornos de débitos", nullptr},
      {1607, "(=) Total dos créditos", nullptr},
      {1608, "(=) Saldo devedor - imposto a recolher", nullptr},
      {1609, "(=) Saldo credor a transportar para o período seguinte", nullptr},
      {1501, "Por entradas com crédito do imposto", nullptr},
      {1502, "Outros créditos - Anexo XIV", nullptr},
      {1507, "(=) Total dos créditos", nullptr},
      {1508, "Por saídas com débito do imposto", nullptr},
      {1509, "Outros débitos - Anexo XV", nullptr},
      {1514, "(=) Total dos débitos", nullptr},
      {1520, "Saldo credor do período anterior", nullptr},
      {1523, "(=) Saldo devedor (débitos menos créditos)", nullptr},
      {1528, "(=) Saldo credor a transportar", nullptr},
      {1532, "ICMS a recolher", nullptr},
      {1570, "Total do anexo de vencimentos", nullptr},
      {1571, "Data de vencimento", nullptr},
      {1572, "ICMS próprio", nullptr},
      {1573, "ICMS substituição tributária", nullptr},
      {1574, "CNPJ", nullptr},
      {1401, "Receita bruta do mês", nullptr},
      {1402, "Receita bruta acumulada no ano", nullptr},
      {1411, "ICMS devido sobre as saídas", nullptr},
      {1412, "(-) Créditos compensáveis", nullptr},
      {1413, "(=) ICMS próprio a recolher", nullptr},
      {1414, "ICMS substituição tributária a recolher", nullptr},
      {1415, "(=) Total do ICMS a recolher", nullptr},
      {1416, "Quantidade de documentos fiscais emitidos", nullptr},
      {1450, "Débitos próprios vencidos e não pagos", nullptr},
      {1750, "Débito pelas saídas", nullptr},
      {1751, "Outros débitos", nullptr},
      {1753, "(=) Total dos débitos", nullptr},
      {1754, "Crédito pelas entradas", nullptr},
      {1755, "Outros créditos", nullptr},
      {1756, "Saldo credor do período anterior", nullptr},
      {1757, "(=) Total dos créditos", nullptr},
      {1760, "(=) Saldo devedor - imposto a recolher", nullptr},
      {1761, "(=) Saldo credor a transportar", nullptr},
      {572, "Crédito presumido sobre aquisições de produtor rural", nullptr},
      {600, "Receita bruta do mês", "00600"},
      {601, "Receita bruta acumulada no ano", "00601"},
      {602, "ICMS devido no regime", "00602"},
      {690, "Origem do documento", nullptr},
      {691, "Número do documento", nullptr},
      {692, "Série do documento", nullptr},
      {693, "Data do documento", nullptr},
      {694, "Valor do documento", nullptr},
      {695, "Observação do documento", nullptr},
      {1780, "Imposto retido por substituição tributária", nullptr},
      {1781, "(-) Créditos de substituição tributária", nullptr},
      {1782, "(=) Substituição tributária a recolher", nullptr},
      {1790, "Valor contábil das entradas", nullptr},
      {1791, "Valor contábil das saídas", nullptr},
      {1792, "Base de cálculo das entradas", nullptr},
      {1793, "Base de cálculo das saídas", nullptr},
      {1794, "Quantidade de documentos fiscais emitidos", nullptr},
      {1010, "ICMS ST retido nas saídas", nullptr},
      {1013, "(=) ICMS ST a recolher", nullptr},
      {1020, "Base de cálculo da ST", nullptr},
      {1100, "DIFAL devido à UF de destino", nullptr},
      {1101, "FCP devido à UF de destino", nullptr},
      {1102, "(=) Total a recolher à UF de destino", nullptr},
      {1120, "Base de cálculo da DIFAL", nullptr},
  };
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  for (const Op& o : ops) op.Add({o.Code, o.Descr, 0, o.Classif ? Variant(o.Classif) : Variant(Null)});

  struct Rule {
    int Quadro;
    const char* Linha;
    const char* Descr;
    int Code;  // 0: sub-heading
  };
  // The lines of the quadros refer to the operation codes stored in TOTALICMSSC. One code can
  // serve several lines, so 1790 appears in quadros 0 and 4 and needs to be stored only once.
  static const Rule rules[] = {
      {0, "901", "Valor contábil das entradas", 1790},
      {0, "902", "Valor contábil das saídas", 1791},
      {0, "904", "Quantidade de documentos fiscais emitidos", 1794},
      {4, "010", "Valor contábil das entradas", 1790},
      {4, "020", "Base de cálculo das entradas", 1792},
      {4, "030", "Imposto creditado", 1754},
      {5, "010", "Valor contábil das saídas", 1791},
      {5, "020", "Base de cálculo das saídas", 1793},
      {5, "030", "Imposto debitado", 1750},
      {9, "010", "Débito pelas saídas", 1750},
      {9, "020", "Outros débitos", 1751},
      {9, "050", "Crédito pelas entradas", 1754},
      {9, "070", "Outros créditos", 1755},
      {9, "080", "Saldo credor do mês anterior", 1756},
      {9, "120", "Saldo devedor", 1760},
      {9, "140", "Saldo credor para o mês seguinte", 1761},
      {11, " ", "Substituição tributária nas saídas para o estado", 0},
      {11, "1", "Imposto retido por substituição tributária", 1780},
      {11, "2", "(-) Créditos de substituição tributária", 1781},
      {11, "3", "(=) Substituição tributária a recolher", 1782},
  };
  Inserter rule(conn, "DIMESCLINHA", {"QUADRO", "ORDEM", "LINHA", "DESCRLINHA", "CODIGOOPERACAOFIS"});
  // Runs on through all quadros instead of starting again in each, so sorting by it gives the
  // order of the list.
  int ordem = 0;
  for (const Rule& r : rules) rule.Add({r.Quadro, ++ordem, r.Linha, r.Descr, r.Code ? Variant(r.Code) : Variant(Null)});
  // Porto Alegre assesses under the normal regime from 2026 on (the RS book prints regime 2 only).
  Inserter optRs(conn, "OPCAOICMSRS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSRS", "APURAICMSRS", "REGIMEAPURACAO", "TIPOESTABELECIMENTO",
                  "PORTEEMPRESA", "PERIODOAPURACAO", "CODIGOIMPOSTOICMS", "VARIACAOIMPOSTOICMS",
                  "CODIGOIMPOSTOSUBTRIBUT", "VARIACAOIMPOSTOSUBTRIBUT"});
  // A second option for this establishment, beside the one from 2018 written by
  // WriteOptionsAndBooks. It differs in its date and in the regime, 2 in place of 1.
  optRs.Add({1, 2, Day(kDemoYear, 1, 1), "1", 2, 1, 3, 3, 1, 1, 13, 1});
}

// Reads the stored documents back and works out each month's ICMS. The first half gathers sums per
// establishment and month; the second goes through the establishments month by month and writes
// the totals in the form their state uses. It needs the documents to be complete, so CreateDemo
// runs it among the steps that wait for them.
void WriteAssessmentTotals(TnDMConexao& conn) {
  using Key = std::tuple<int, int, int>;  // company, establishment, month
  // Entries with month 0 collect what is not to be assessed. The second half asks only for months
  // 1 to 12, so they are left out without a test in each query.
  std::map<Key, AssessmentMonth> months;
  // The month a document is assessed in; 0, never assessed, for one of another year (a few parts book some of the
  // next one) or outside its establishment's activity (no period of the establishment holds it).
  auto monthOf = [](TnClientDataSet& ds, const char* field) {
    const int company = ds.FieldByName("CODIGOEMPRESA")->AsInteger(),
              estab = ds.FieldByName("CODIGOESTAB")->AsInteger();
    const TDateTime date = ds.FieldByName(field)->AsDateTime();
    for (const EstabDef& e : kEstabs)
      if (e.Company == company && e.Code == estab && (date < e.Start || date > e.End)) return 0;
    int y, m, d;
    CivilFromSerial(date, y, m, d);
    return y == kDemoYear ? m : 0;
  };
  auto query = [&](const String& sql, auto&& row) {
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
    for (ds->First(); !ds->Eof(); ds->Next()) row(*ds);
  };
  auto ufOf = [](int company, int estab) {
    for (const EstabDef& e : kEstabs)
      if (e.Company == company && e.Code == estab) return String(e.Uf);
    return String();
  };

  // One text for both sides, with two-character marks for what differs. ST lines (13) are read
  // along with the own ICMS (1) and separated in the loop.
  const String lines =
      "select LC.CODIGOEMPRESA, LC.CODIGOESTAB, LC.DATALCTOFIS, LC.CODIGOCFOP, LC.TIPOIMPOSTO, LC.ALIQIMPOSTO, "
      "L.SIGLAESTADO, %C as CONTRIBUINTE, sum(LC.VALORCONTABIL) as VALORCONTABIL, sum(LC.BASEIMPOSTO) as "
      "BASEIMPOSTO, sum(LC.VALORIMPOSTO) as VALORIMPOSTO from %L LC join %D L on L.CODIGOEMPRESA = "
      "LC.CODIGOEMPRESA and L.%K = LC.%K where L.CANCELADA = '0' and LC.TIPOIMPOSTO in (1, 13) group by "
      "LC.CODIGOEMPRESA, LC.CODIGOESTAB, LC.DATALCTOFIS, LC.CODIGOCFOP, LC.TIPOIMPOSTO, LC.ALIQIMPOSTO, "
      "L.SIGLAESTADO, %G";
  auto linesOf = [&](bool entry) {
    String s = lines;
    // Entries have no taxpayer column, so a constant takes its place. A constant is no use for
    // grouping; the cancelled flag stands in there, and since the query admits only '0' it does
    // not split the groups.
    const std::pair<const char*, const char*> subst[] = {{"%C", entry ? "'1'" : "L.CONTRIBUINTE"},
                                                         {"%G", entry ? "L.CANCELADA" : "L.CONTRIBUINTE"},
                                                         {"%L", entry ? "LCTOFISENTCFOP" : "LCTOFISSAICFOP"},
                                                         {"%D", entry ? "LCTOFISENT" : "LCTOFISSAI"},
                                                         {"%K", entry ? "CHAVELCTOFISENT" : "CHAVELCTOFISSAI"}};
    // Replaces every occurrence of each mark. The loop ends because none of the replacement texts
    // contains a mark itself.
    for (const auto& [from, to] : subst)
      for (size_t p = s.find(from); p != String::npos; p = s.find(from)) s.replace(p, 2, to);
    return s;
  };
  for (bool entry : {true, false}) {
    query(linesOf(entry), [&](TnClientDataSet& ds) {
      const int company = ds.FieldByName("CODIGOEMPRESA")->AsInteger();
      const int estab = ds.FieldByName("CODIGOESTAB")->AsInteger();
      AssessmentMonth& a = months[{company, estab, monthOf(ds, "DATALCTOFIS")}];
      const String cfop = ds.FieldByName("CODIGOCFOP")->AsString();
      const String dest = ds.FieldByName("SIGLAESTADO")->AsString();
      const Cents contabil = CentsOf(ds.FieldByName("VALORCONTABIL")), base = CentsOf(ds.FieldByName("BASEIMPOSTO")),
                  tax = CentsOf(ds.FieldByName("VALORIMPOSTO"));
      // ST counts only for exits, where the establishment is the one that retained it. The early
      // return matters on both sides: an ST line repeats the document's value, which the own ICMS
      // line has already brought into the totals.
      if (ds.FieldByName("TIPOIMPOSTO")->AsInteger() == 13) {
        if (!entry) {
          a.StDebit += tax;
          a.St[dest].first += tax;
          a.St[dest].second += base;
        }
        return;
      }
      (entry ? a.ContabilIn : a.ContabilOut) += contabil;
      (entry ? a.BaseIn : a.BaseOut) += base;
      (entry ? a.Credit : a.Debit) += tax;
      (entry ? a.CreditByDigit : a.DebitByDigit)[cfop.empty() ? '0' : cfop[0]] += tax;
      // Sales to consumers of another state: the rate difference and the poverty fund go to the destination.
      const double rate = ds.FieldByName("ALIQIMPOSTO")->AsFloat();
      // Applies to sales to non-taxpayers of another Brazilian state whose internal rate is above
      // the one charged. The test for "EX" comes before StateOf, which would treat it as São
      // Paulo. Receipts of the store go to non-taxpayers too, but within the state, and drop out
      // here.
      if (!entry && ds.FieldByName("CONTRIBUINTE")->AsString() == "0" && dest != ufOf(company, estab) && dest != "EX" &&
          base > 0 && StateOf(dest).InternalRate > rate) {
        auto& [difal, fcp, difalBase] = a.Difal[dest];
        // A base of 1,000.00 sold at 12% to Minas Gerais (18%) gives 60.00. Sold at 7% to Bahia
        // (20.5%) it would give 135.00, plus 20.00 for the fund in the next step.
        difal += PercentOf(base, StateOf(dest).InternalRate - rate);
        if (dest == "BA" || dest == "RJ" || dest == "PE" || dest == "AL" || dest == "SE" || dest == "PI")
          fcp += PercentOf(base, 2);
        difalBase += base;
      }
    });
  }
  query(
      "select CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, count(*) as QTDE from LCTOFISSAI where CANCELADA = '0' "
      "group by CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS",
      [&](TnClientDataSet& ds) {
        months[{ds.FieldByName("CODIGOEMPRESA")->AsInteger(), ds.FieldByName("CODIGOESTAB")->AsInteger(),
                monthOf(ds, "DATALCTOFIS")}]
            .Documents += ds.FieldByName("QTDE")->AsInteger();
      });
  query("select CODIGOEMPRESA, CODIGOESTAB, TIPOANEXO, DATALCTOCREDDEB, VALORDEBITOCREDITO from LCTOFISENTANEXORS",
        [&](TnClientDataSet& ds) {
          AssessmentMonth& a = months[{ds.FieldByName("CODIGOEMPRESA")->AsInteger(),
                                       ds.FieldByName("CODIGOESTAB")->AsInteger(), monthOf(ds, "DATALCTOCREDDEB")}];
          (ds.FieldByName("TIPOANEXO")->AsInteger() == 14 ? a.AnnexCredit : a.AnnexDebit) +=
              CentsOf(ds.FieldByName("VALORDEBITOCREDITO"));
        });
  query(
      "select CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, CODIGOPESSOA, NUMERONF, VALORCONTABIL from LCTOFISENT "
      "where CDMODELO = '04' and CANCELADA = '0' order by CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, NUMERONF",
      [&](TnClientDataSet& ds) {
        AssessmentMonth& a = months[{ds.FieldByName("CODIGOEMPRESA")->AsInteger(),
                                     ds.FieldByName("CODIGOESTAB")->AsInteger(), monthOf(ds, "DATALCTOFIS")}];
        // Relies on the order of the query: the rows arrive by date and number, so the first three
        // of each month are kept.
        if (a.RuralNotes.size() < 3)
          a.RuralNotes.push_back({ds.FieldByName("CODIGOPESSOA")->AsInteger(),
                                  ds.FieldByName("DATALCTOFIS")->AsDateTime(), ds.FieldByName("NUMERONF")->AsInteger(),
                                  CentsOf(ds.FieldByName("VALORCONTABIL"))});
      });

  const std::vector<String> totalCols = {"CODIGOEMPRESA",     "CODIGOESTAB", "DATATOTAL", "SEQ",
                                         "CODIGOOPERACAOFIS", "VALORTEXTO",  "VALORTOTAL"};
  Inserter outros(conn, "TOTALICMSOUTROS", totalCols), rs(conn, "TOTALICMSRS", totalCols),
      sc(conn, "TOTALICMSSC", totalCols), al(conn, "TOTALICMSAL", totalCols);
  Inserter detail(conn, "TOTALICMSDETALHE",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "CLASSIF", "CODIGOPESSOA",
                   "DATALCTOFIS", "NUMERONF"});
  Inserter st(conn, "TOTALSUBTRIBUT",
              {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "SIGLAESTADO", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  Inserter difal(
      conn, "TOTALDIFALFCP",
      {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "SIGLAESTADO", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  Inserter debt(conn, "DEBITOESTADUAL",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "ORIGEMDADO",
                 "CHAVEORIGEM", "FORMADEBITO", "VALORDEBITO", "OBSERVDEBITO"});
  // Needed only for the simplified regime, whose periods have tax type 33. The ordinary ones were
  // written with the options.
  Inserter period(conn, "PERIODOAPURADOFIS",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL", "DATAHORAAPURACAO"});

  for (const EstabDef& e : kEstabs) {
    const String uf = e.Uf;
    const bool simplified = e.Company == 2 && e.Code == 3;  // Pelotas, simplified regime
    // Both start at zero for each establishment. The credit balance of the year before is not
    // known here, so January has none.
    Cents carried = 0, revenueYear = 0;
    for (int m = 1; m <= 12; ++m) {
      TDateTime first = Day(kDemoYear, m, 1), last = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
      if (last < e.Start || first > e.End) continue;
      if (first < e.Start) first = e.Start;
      if (last > e.End) last = e.End;
      // A month without documents is created with zeros and still gets its totals, which also
      // passes the credit balance on to the next month.
      const AssessmentMonth& a = months[{e.Company, e.Code, m}];
      const int ny = m == 12 ? kDemoYear + 1 : kDemoYear, nm = m == 12 ? 1 : m + 1;
      // Sequence 0 is the item itself, and higher numbers are detail rows that explain it. A
      // reader that adds up an item must therefore take sequence 0 only, or it counts the amount
      // twice.
      auto item = [&](Inserter& t, int seq, int code, Cents value, const Variant& text = Null) {
        t.Add({e.Company, e.Code, first, seq, code, text, Money(value)});
      };
      // AL words its detail rows at length, as its assessment form does (within the 100 characters of an
      // operation's description); the others briefly.
      auto byDigit = [&](Inserter& t, int code, const std::map<char, Cents>& split, bool entry) {
        int seq = 0;
        for (const auto& [digit, value] : split) {
          if (value == 0) continue;
          // 1 and 5 are the state, 2 and 6 the other states, and the rest, 3 and 7, abroad. The
          // digits come sorted and zero amounts are skipped, so the sequence has no gaps.
          const int where = digit == '1' || digit == '5' ? 0 : digit == '2' || digit == '6' ? 1 : 2;
          static const char* const brief[] = {"do estado", "de outros estados", "do exterior"};
          static const char* const operations[] = {"internas", "interestaduais", "com o exterior"};
          String text = String(entry ? "(+) Entradas " : "(+) Saídas ") + brief[where];
          if (uf == "AL")
            text =
                String(entry
                           ? "(+) Entradas de mercadorias e serviços tomados com crédito do imposto em operações "
                           : "(+) Saídas de mercadorias e prestações de serviços com débito do imposto em operações ") +
                operations[where];
          item(t, ++seq, code, value, text);
        }
      };
      // Only an amount above zero becomes a debit to pay, dated on the last day of the period.
      // Sequence 1 is used for the own ICMS and 2 for the ST, so the two do not clash within a
      // month.
      auto payable = [&](int seq, int tax, Cents value, const char* obs) {
        if (value > 0) debt.Add({e.Company, e.Code, last, seq, tax, 1, 1, uf, 1, Money(value), obs});
      };
      // ST and DIFAL/FCP by destination.
      for (const auto& [dest, v] : a.St) {
        if (v.first == 0) continue;
        // Retained and payable ST are equal because nothing is deducted in the demo. The third row
        // is the base.
        st.Add({e.Company, e.Code, first, dest, 1010, Money(v.first)});
        st.Add({e.Company, e.Code, first, dest, 1013, Money(v.first)});
        st.Add({e.Company, e.Code, first, dest, 1020, Money(v.second)});
      }
      for (const auto& [dest, v] : a.Difal) {
        const auto& [dif, fcp, base] = v;
        difal.Add({e.Company, e.Code, first, last, dest, 1100, Money(dif)});
        difal.Add({e.Company, e.Code, first, last, dest, 1101, Money(fcp)});
        difal.Add({e.Company, e.Code, first, last, dest, 1102, Money(dif + fcp)});
        difal.Add({e.Company, e.Code, first, last, dest, 1120, Money(base)});
      }

      if (uf != "RS" && uf != "SC" && uf != "AL") {  // the states without a totals table of their own
        // The balance carried in counts as a credit. With debits of 1,000.00, credits of 700.00
        // and 400.00 carried, the credits are 1,100.00: nothing is owed and 100.00 goes on. Item
        // 1607 holds that full sum, and its detail row below shows the carried part.
        const Cents credits = a.Credit + carried;
        const Cents owed = std::max<Cents>(0, a.Debit - credits), left = std::max<Cents>(0, credits - a.Debit);
        item(outros, 0, 1598, a.Debit);
        byDigit(outros, 1598, a.DebitByDigit, false);
        item(outros, 0, 1599, 0);
        item(outros, 0, 1600, 0);
        item(outros, 0, 1601, a.Debit);
        item(outros, 0, 1604, a.Credit);
        byDigit(outros, 1604, a.CreditByDigit, true);
        item(outros, 0, 1605, 0);
        item(outros, 0, 1606, 0);
        item(outros, 0, 1607, credits);
        if (carried > 0) item(outros, 1, 1607, carried, "(+) Saldo credor do período anterior");
        item(outros, 0, 1608, owed);
        item(outros, 0, 1609, left);
        payable(1, 1, owed, "ICMS apurado no mês");
        // The ST of all destinations together, while TOTALSUBTRIBUT keeps it by state.
        payable(2, 13, a.StDebit, "ICMS substituição tributária do mês");
        carried = left;
      } else if (uf == "RS" && !simplified) {
        // Here the carried balance stays outside the total of the credits (1507) and has its own
        // item, 1520. Only the two balances below take it into account.
        const Cents credits = a.Credit + a.AnnexCredit, debits = a.Debit + a.AnnexDebit;
        const Cents owed = std::max<Cents>(0, debits - credits - carried);
        const Cents left = std::max<Cents>(0, credits + carried - debits);
        item(rs, 0, 1501, a.Credit);
        item(rs, 0, 1502, a.AnnexCredit);
        item(rs, 0, 1507, credits);
        item(rs, 0, 1508, a.Debit);
        item(rs, 0, 1509, a.AnnexDebit);
        item(rs, 0, 1514, debits);
        item(rs, 0, 1520, carried);
        item(rs, 0, 1523, owed);
        item(rs, 0, 1528, left);
        // 1532 alone puts the month's ICMS on its due date in the annex: a payment group carrying the same
        // amount in 1570 or 1572 would count it again. Porto Alegre has no ST to pay, so no 1571/1573 groups.
        item(rs, 0, 1532, owed);
        payable(1, 1, owed, "ICMS apurado no mês");
        carried = left;
      } else if (simplified) {
        // Gross revenue added up since January, or since the start of the activity.
        revenueYear += a.ContabilOut;
        // Credits offset at most 60% of the month's debit under the simplified regime.
        const Cents deduction = std::min(a.Credit, PercentOf(a.Debit, 60)), own = a.Debit - deduction;
        // The deduction just worked out is the smaller of the credits and 60% of the debits. With
        // debits of 1,000.00 and credits of 800.00 it is 600.00, and 400.00 is due; with credits
        // of 300.00 the due amount is 700.00. Credits above the limit are not carried to the next
        // month.
        item(rs, 0, 1401, a.ContabilOut);
        item(rs, 0, 1402, revenueYear);
        item(rs, 0, 1411, a.Debit);
        item(rs, 0, 1412, deduction);
        item(rs, 0, 1413, own);
        item(rs, 0, 1414, a.StDebit);
        item(rs, 0, 1415, own + a.StDebit);
        // The column is written as money from cents, so a count is multiplied by 100 first: 42
        // documents become 4,200 and are stored as 42.
        item(rs, 0, 1416, a.Documents * 100);
        // April's own ICMS on a sale was due at the taxable event and is still unpaid.
        if (m == 4) item(rs, 12, 1450, PercentOf(own, 10));
        period.Add({e.Company, e.Code, 33, first, last, TDateTime(Day(ny, nm, 8) + 0.4375)});
      } else {
        // SC and AL: presumed credit on purchases from rural producers, documented line by line. Only SC has
        // the DIME quadros, the regime demonstrative and the complementary documents.
        const bool dime = uf == "SC";
        // Both states use the same item codes, each in its own table. Items that exist only for
        // the DIME are written to the table of Santa Catarina further down.
        Inserter& t = dime ? sc : al;
        Cents presumed = 0;
        int seq = 0;
        for (const AssessmentMonth::Rural& r : a.RuralNotes) {
          // The presumed credit is 4% of each note, so a note of 500.00 gives 20.00.
          const Cents v = PercentOf(r.Value, 4);
          presumed += v;
          item(t, ++seq, 1755, v,
               dime ? "Crédito presumido s/ NF de produtor rural"
                    : "Crédito presumido sobre as aquisições de produtos agropecuários de produtor rural inscrito no "
                      "estado");
          // Has the same sequence as the total's detail row, which is how the amount finds its
          // producer, date and number.
          detail.Add({e.Company, e.Code, first, seq, 1755, 572, r.Party, r.Date, r.Number});
        }
        // The presumed credit takes part like any other, so the notes have to be added up before
        // this point.
        const Cents credits = a.Credit + presumed + carried;
        const Cents owed = std::max<Cents>(0, a.Debit - credits), left = std::max<Cents>(0, credits - a.Debit);
        revenueYear += a.ContabilOut;
        item(t, 0, 1750, a.Debit);
        byDigit(t, 1750, a.DebitByDigit, false);
        item(t, 0, 1751, 0);
        item(t, 0, 1753, a.Debit);
        item(t, 0, 1754, a.Credit);
        if (!dime) byDigit(t, 1754, a.CreditByDigit, true);
        item(t, 0, 1755, presumed);
        item(t, 0, 1756, carried);
        item(t, 0, 1757, credits);
        item(t, 0, 1760, owed);
        item(t, 0, 1761, left);
        // Only the ST on sales within the establishment's own state. Nothing is entered when there
        // was none; the map is constant here, hence the count before the access.
        const Cents stOwn = a.St.count(uf) ? a.St.at(uf).first : 0;
        if (dime) {
          item(sc, 0, 1780, stOwn);
          item(sc, 0, 1781, 0);
          item(sc, 0, 1782, stOwn);
          item(sc, 0, 1790, a.ContabilIn);
          item(sc, 0, 1791, a.ContabilOut);
          item(sc, 0, 1792, a.BaseIn);
          item(sc, 0, 1793, a.BaseOut);
          item(sc, 0, 1794, a.Documents * 100);
          item(sc, 0, 600, a.ContabilOut);
          item(sc, 0, 601, revenueYear);
          item(sc, 0, 602, a.Debit);
          // The quarter's closing month pays a complementary document.
          if (m % 3 == 0 && owed > 0) {
            // The document is stored as several rows under sequence 1000, one per field. Text
            // fields have the value zero, and only 694 has an amount. The high sequence keeps them
            // away from the detail rows.
            item(sc, 1000, 690, 0, "DARE-SC");
            // Year, month in two digits and establishment in four, so March of establishment 1
            // ends in 030001.
            item(sc, 1000, 691, 0, IntToStr(kDemoYear) + Pad(m, 2) + Pad(e.Code, 4));
            // Due on the 10th of the following month; for December this is January of the next
            // year.
            item(sc, 1000, 693, 0, Pad(10, 2) + "/" + Pad(nm, 2) + "/" + IntToStr(ny));
            item(sc, 1000, 694, owed);
          }
        }
        payable(1, 1, owed, dime ? "ICMS apurado no mês (DIME)" : "ICMS apurado no mês");
        payable(2, 13, stOwn, dime ? "ICMS substituição tributária (DIME quadro 11)" : "ICMS substituição tributária");
        carried = left;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Holidays: table 1, named by every establishment's settings, with the national holidays of the demo year
// and the state holiday of RS; the due dates of the assessment books move past them.
// ---------------------------------------------------------------------------------------------------

void WriteHolidays(TnDMConexao& conn) {
  Inserter tab(conn, "TABFERIADO", {"CODIGOTABFERIADO", "DESCRTABFERIADO"});
  // The number has to remain 1, because the settings WriteCompanies gives every establishment
  // refer to it.
  tab.Add({1, "Feriados nacionais e do Rio Grande do Sul"});
  Inserter day(conn, "FERIADO", {"CODIGOTABFERIADO", "DATAFERIADO", "DESCRFERIADO"});
  const struct {
    int Month, Day;
    const char* Name;
  } holidays[] = {{1, 1, "Confraternização Universal"},
                  {2, 16, "Carnaval"},
                  {2, 17, "Carnaval"},
                  {4, 3, "Paixão de Cristo"},
                  {4, 21, "Tiradentes"},
                  {5, 1, "Dia do Trabalho"},
                  {6, 4, "Corpus Christi"},
                  {9, 7, "Independência do Brasil"},
                  {9, 20, "Revolução Farroupilha"},
                  {10, 12, "Nossa Senhora Aparecida"},
                  {11, 2, "Finados"},
                  {11, 15, "Proclamação da República"},
                  {11, 20, "Dia Nacional de Zumbi e da Consciência Negra"},
                  {12, 25, "Natal"}};
  for (const auto& h : holidays) day.Add({1, Day(kDemoYear, h.Month, h.Day), h.Name});
}

// ---------------------------------------------------------------------------------------------------
// Observations of the ICMS assessment book (book type 6) of the establishments assessed in the other states'
// book: the standing note of the year and a note of February at the São Paulo headquarters.
// ---------------------------------------------------------------------------------------------------

void WriteAssessmentBookObservations(TnDMConexao& conn) {
  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  for (const EstabDef& e : kEstabs) {
    if (String(e.Uf) != "SP") continue;
    // Sequence 101 leaves room below it. The headquarters gets 102 as well, so both notes of
    // February can be shown together.
    obs.Add({e.Company, e.Code, 6, 101, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
             "Apuração do ICMS efetuada por processamento eletrônico de dados, conforme legislação vigente."});
  }
  obs.Add({1, 1, 6, 102, Day(kDemoYear, 2, 1), Day(kDemoYear, 2, 28),
           "Saldo credor de janeiro transportado; o ICMS ST devido a outros estados foi recolhido por GNRE no "
           "prazo de cada estado."});
}

// ---------------------------------------------------------------------------------------------------
// The combined entries-and-exits register (book type 10): a numbering set-up for every establishment, so that
// the book numbers its pages from the office's own set-up, and the standing note of the year it prints.
// ---------------------------------------------------------------------------------------------------

void WriteCombinedRegisterBooks(TnDMConexao& conn) {
  // This book is set up apart from the others, with the same 500 sheets and numbering from 1 but
  // no special cases for single establishments.
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "INCLIVROMES", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  for (const EstabDef& e : kEstabs) {
    book.Add({e.Company, e.Code, 10, Null, "0", 0, 500, Null, 1, 1});
    obs.Add({e.Company, e.Code, 10, 1, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
             "Registro de entradas e saídas escriturado por processamento eletrônico de dados, conforme "
             "legislação vigente."});
  }
}

// ---------------------------------------------------------------------------------------------------
// IPI assessment book (book type 5) of the São Paulo headquarters: other IPI debits and credits of February
// (entered as other operations and as complements of an exit and of an entry, with their process), the book's
// observations, and the TOTALIPI items they enter. Other debits and credits are equal, so the balances carried
// from month to month stay as the monthly assessment wrote them.
// ---------------------------------------------------------------------------------------------------

// The first document of the headquarters in the days given (ISO dates), 0 when there is none.
int64_t FirstDocumentKey(TnDMConexao& conn, const String& table, const String& key, const String& from,
                         const String& to) {
  // Fixed on the headquarters. The dates are compared as text in the form year-month-day, with
  // both ends included.
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery("select min(" + key + ") from " + table +
                                                        " where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and "
                                                        "DATALCTOFIS between '" +
                                                        from + "' and '" + to + "'"));
  ds->First();
  // A minimum over no rows still returns one row, with a null in it, so the null has to be tested
  // as well as the empty result. Keys start at 1, which leaves 0 free to mean none.
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

// Adds other debits and credits of equal size to February. It runs after the documents, because it
// needs the keys of two of them, but before TOTALIPI exists. The source rows are therefore written
// at once, and the changes to the totals wait as a later step.
void WriteIpiAssessmentBook(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  op.Add({8219, "Outros créditos - complementos de notas fiscais de entrada", 7, Null});
  op.Add({8303, "Outros débitos - complementos de notas fiscais de saída", 7, Null});

  const String year = IntToStr(kDemoYear);
  const String feb1 = year + "-02-01", feb28 = year + "-02-28";
  Inserter other(conn, "OUTRAOPERACAOFIS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                  "VALOROUTRAOPERACAOFIS", "TIPODOCUMENTO", "NUMERODOCUMENTO"});
  other.Add({1, 1, 421, Day(kDemoYear, 2, 10), 1, "Diferença de IPI apurada na revisão das notas de saída de janeiro",
             Money(31240), Null, Null});
  other.Add({1, 1, 421, Day(kDemoYear, 2, 20), 2, Null, Money(15000), 1, "10880.721456/2025-11"});
  other.Add(
      {1, 1, 425, Day(kDemoYear, 2, 18), 1, "IPI pago no desembaraço aduaneiro", Money(46240), 9, "DI 26/0123456-7"});
  // The sums of the three rows above: 312.40 + 150.00 = 462.40 on the debit side and 462.40 on the
  // credit side. If a row is changed, these have to follow, or the balances written for the later
  // months no longer fit.
  Cents otherDebits = 31240 + 15000, otherCredits = 46240;

  // A complement of an exit (other debit 421) and one of an entry (other credit 8219), of the same amount.
  const Cents complement = 8735;
  const int64_t exitKey = FirstDocumentKey(conn, "LCTOFISSAI", "CHAVELCTOFISSAI", feb1, feb28);
  const int64_t entryKey = FirstDocumentKey(conn, "LCTOFISENT", "CHAVELCTOFISENT", feb1, feb28);
  // Both or none. A complement on one side only would break the equality of debits and credits.
  if (exitKey && entryKey) {
    Inserter exitCompl(
        conn, "LCTOFISSAICOMPL",
        {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "VALORCOMPL"});
    exitCompl.Add({1, Variant(exitKey), 421, 1, 1, Day(kDemoYear, 2, 25), Money(complement)});
    Inserter entryCompl(
        conn, "LCTOFISENTCOMPL",
        {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "VALORCOMPL"});
    entryCompl.Add({1, Variant(entryKey), 8219, 1, 1, Day(kDemoYear, 2, 26), Money(complement)});
    // Raises the debits to 549.75. The credits get the same amount inside the step below, where
    // 8219 is written as an item of its own.
    otherDebits += complement;
  }

  // The items of February, with the month's assessment: 421 holds its complements; 425 and 8219 the credits; the
  // totals grow alike.
  const bool complements = exitKey && entryKey;
  // The amounts are captured by value because this function has long returned when the step runs.
  // The connection is captured by reference and outlives the step, which CreateDemo runs or
  // discards before it ends.
  AfterDocuments([&conn, otherDebits, otherCredits, complements, complement] {
    Inserter total(conn, "TOTALIPI", {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "CODIGOOPERACAOFIS", "VALORTOTAL"});
    const TDateTime feb = Day(kDemoYear, 2, 1);
    total.Add({1, 1, feb, 421, Money(otherDebits)});
    total.Add({1, 1, feb, 425, Money(otherCredits)});
    Cents credits = otherCredits;
    if (complements) {
      total.Add({1, 1, feb, 8219, Money(complement)});
      credits += complement;
    }
    // Changes rows that WriteIpiAssessment must have written before, which it has, since its step
    // was queued first. Debits and credits grow by the same amount, so the balances 428 and 429
    // need no update.
    for (const auto& [code, value] : {std::pair{423, otherDebits}, std::pair{427, credits}})
      conn.ExecSQL(
          "update TOTALIPI set VALORTOTAL = VALORTOTAL + :pValor where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and "
          "DATATOTAL = :pData and CODIGOOPERACAOFIS = :pCodigo",
          VarArrayOf({Money(value), feb, code}));
  });

  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  obs.Add({1, 1, 5, 501, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
           "Apuração do IPI efetuada por processamento eletrônico de dados, conforme legislação vigente."});
  obs.Add({1, 1, 5, 502, Day(kDemoYear, 2, 1), Day(kDemoYear, 2, 28),
           "Os débitos lançados em outros débitos decorrem da revisão das notas fiscais de saída de janeiro e do "
           "processo administrativo indicado; o crédito na importação refere-se à declaração de importação "
           "registrada em fevereiro."});
}

}  // namespace

namespace demo {

namespace {

// A list shared by the whole program and created on first use, so any part can add a step without
// holding the writer. It survives a run, and CreateDemo therefore leaves it empty on success and
// on failure.
std::vector<std::function<void()>>& Waiting() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

}  // namespace

// Steps run in the order they are handed in, after all the parts have written their own rows.
// Whatever a step captures by reference must still exist by then.
void AfterDocuments(std::function<void()> step) { Waiting().push_back(std::move(step)); }

}  // namespace demo

namespace {

// A step may hand further steps: they run after it, in turn.
void RunAfterDocuments() {
  // Goes by index and asks for the size on every round, because a running step may add to the
  // list. That can move the list in memory, and an iterator would no longer be valid.
  for (size_t i = 0; i < demo::Waiting().size(); ++i) {
    // Moved out before it is called for the same reason: if the step adds another and the list is
    // moved, the function being run is not affected.
    std::function<void()> step = std::move(demo::Waiting()[i]);
    step();
  }
  demo::Waiting().clear();
}

}  // namespace

// Creates the whole demo or nothing. The office and documents come first, then the books and the
// parts, and last the steps that wait for them; the commit ends it. The order is a requirement,
// since each stage reads what the earlier ones stored.
void CreateDemo(TnDMConexao& conn, int scale) {
  // One transaction: on PostgreSQL the rows go by COPY many at a time, and a failure leaves no half demo.
  conn.StartTransaction(1, true, false);
  try {
    // The writer is a temporary and is destroyed at the end of this statement, together with its
    // inserters, before the tables are analysed and read.
    DemoWriter(conn, scale).Run();
    if (conn.Driver()->Kind() == 3) {
      // The parts read what the documents wrote: without statistics of the fresh tables the server plans
      // their joins blind.
      StepTimer t("analyze");
      conn.ExecScript("ANALYZE");
    }
    {
      StepTimer t("books");
      WriteAssessmentCatalog(conn);
      // The office's assessments go first of all that waits for the documents: the parts read them.
      AfterDocuments([&conn] {
        // IPI and ICMS are independent of each other, but both must come before the steps queued
        // after this one, which read or change their totals.
        WriteIpiAssessment(conn);
        WriteAssessmentTotals(conn);
      });
      WriteHolidays(conn);
      WriteCombinedRegisterBooks(conn);
      WriteAssessmentBookObservations(conn);
      // Has to follow the step queued above, because its own step updates the totals that one
      // writes.
      WriteIpiAssessmentBook(conn);
    }
    // The parts may queue steps of their own, so the waiting steps are run only after this call.
    WriteDemoParts(conn, scale);
    {
      StepTimer t("assessments");
      RunAfterDocuments();
    }
    StepTimer t("commit");
    conn.CommitAll(1);
  } catch (...) {
    // The steps left over refer to this connection, and a later run in the same process would
    // execute them on top of its own.
    demo::Waiting().clear();
    conn.RollBack(1);
    // The caller still gets the original error; here it only ensures that nothing stays behind.
    throw;
  }
}

}  // namespace fisdb
