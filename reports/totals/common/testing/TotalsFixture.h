// The tax totals' tests: a report printed as the runner prints it, read back as its lines (caption and left
// position of each group and total line), on the listings' office (company 1 with establishments 1 "LOJA 1.1 - L1"
// and 2 "LOJA 1.2 - L2", company 2 with establishment 1; SQLite, and PostgreSQL when FISREP_TEST_PG is set) with
// the documents a test adds.
#pragma once

#include <memory>
#include <vector>

#include "host/util/Xorbfuncoes_u.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace totalstest {

using booktest::Lista;
using booktest::Values;

// The recorder, keeping each drawn line as text: "Q30 caption" a group line (section 8) at its left position,
// "D key" a document line (9), "T48 caption|amounts..." a total line (10), "--" a page end.
class LinhaRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& s) override {
    RecorderSink::Section(s);
    if (!Events().back().Drawing || s.Owner.empty()) return;
    auto texto = [&](const char* nome) -> const PlacedText* {
      for (const PlacedText& t : s.Texts)
        if (t.Name == nome) return &t;
      return nullptr;
    };
    String linha;
    if (s.Number == 8) {
      const PlacedText* q = texto("etiQuebra");
      linha = "Q" + IntToStr(q ? q->X : -1) + " " + (q ? q->Text() : String());
    } else if (s.Number == 9) {
      linha = "D " + Events().back().Value("RChaveLctoFis");
    } else if (s.Number == 10) {
      const PlacedText* t = texto("etiTotal");
      linha = "T" + IntToStr(t ? t->X : -1) + " " + (t ? t->Text() : String());
      for (const PlacedText& v : s.Texts)
        if (v.Name != "etiTotal" && !v.Caption) linha += "|" + v.Text();
    } else {
      return;
    }
    FLinhas[Events().back().Pass].push_back(linha);
  }
  void EndPage(int number) override {
    RecorderSink::EndPage(number);
    FLinhas[LastPass()].push_back("--");
  }
  Lista Linhas() const {
    auto it = FLinhas.find(LastPass());
    return it == FLinhas.end() ? Lista{} : it->second;
  }

 private:
  std::map<int, Lista> FLinhas;
};

using TotalsRun = booktest::PluginRun<LinhaRecorder>;

class TotalsTest : public listingtest::ListingTest {
 protected:
  struct Linha {
    int Cfop, Tipo;
    double Aliquota, Valor, Base, Imposto, Isentas = 0, Outras = 0;
  };
  // A document of company 1 ("ENT" or "SAI") with its tax lines; the key is the next of its side.
  int Documento(const String& lado, int estab, int pessoa, const String& data, int numero,
                std::initializer_list<Linha> linhas, int empresa = 1) {
    return Documento(++FChave, lado, estab, pessoa, data, numero, linhas, empresa);
  }
  // The same with the key given: the entries and the exits number their keys apart, so that an entry and an exit
  // may share one (keys above the fixture's own, which count from 1).
  int Documento(int chave, const String& lado, int estab, int pessoa, const String& data, int numero,
                std::initializer_list<Linha> linhas, int empresa = 1) {
    double total = 0;
    for (const Linha& l : linhas)
      if (l.Tipo == 1) total += l.Valor;
    Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF, VALORCONTABIL, "
             "CANCELADA" +
             (lado == "SAI" ? ", CONTRIBUINTE" : "") + ") values (:e, :k, :s, :p, 'SP', :d, :n, 'NF', '1', :v, '0'" +
             (lado == "SAI" ? ", '1'" : "") + ")",
         {empresa, chave, estab, pessoa, data, numero, total});
    for (const Linha& l : linhas)
      Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
               "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (:e, :k, :c, :t, :a, :s, "
               ":d, :v, :b, :i, :is, :o, 0)",
           {empresa, chave, l.Cfop, l.Tipo, l.Aliquota, estab, data, l.Valor, l.Base, l.Imposto, l.Isentas, l.Outras});
    return chave;
  }
  void Pessoa(int codigo, const String& nome) {
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO) values (:c, :n, 2, '11222333000181', '0', '1', 'SP')",
        {codigo, nome});
  }

  // layoutFile: another layout of the plug-ins folder (a report's second form).
  std::unique_ptr<TotalsRun> Imprimir(const String& report, const Values& values, int linhasPagina = 0,
                                      const String& layoutFile = "") {
    auto r = std::make_unique<TotalsRun>(report);
    booktest::Imprimir(*r, values, layoutFile, linhasPagina);
    return r;
  }

 private:
  int FChave = 0;
};

}  // namespace totalstest
