// The customers and suppliers with movement: two distinct-party queries per establishment.
#include "reports/listings/CustomerSupplierMovement/CustomerSupplierMovement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

constexpr int kLinha = 9, kEndereco = 10, kTitulo = 11, kBloco = 12, kLinhaColunas = 13, kColunas = 14,
              kColunaEndereco = 15;

String SqlPessoas(const String& tabela, const String& alias) {
  return "select distinct P.NOMEPESSOA, P.TIPOINSCR, P.INSCRFEDERAL, P.LOGRADPESSOA, P.ENDERECOPESSOA, "
         "P.NUMENDERPESSOA, P.COMPLENDERPESSOA, P.BAIRROENDERPESSOA, P.SIGLAESTADO, M.NOMEMUNIC, P.CEPENDERPESSOA, "
         "P.DDDFONE, P.NUMEROFONE, P.INSCRESTAD, P.EMAIL from " +
         tabela + " " + alias + " join PESSOA P on P.CODIGOPESSOA = " + alias +
         ".CODIGOPESSOA left join MUNICIPIO M on P.CODIGOMUNIC = M.CODIGOMUNIC and P.SIGLAESTADO = M.SIGLAESTADO "
         "where " +
         alias + ".CODIGOEMPRESA = :pCodigoEmpresa and " + alias + ".CODIGOESTAB = :pCodigoEstab and " + alias +
         ".DATALCTOFIS between :pDataInicial and :pDataFinal order by P.NOMEPESSOA";
}

}  // namespace

TCustomerSupplierMovement::TCustomerSupplierMovement(TnrwReport* rep) : TListing(rep) {}

TCustomerSupplierMovement::~TCustomerSupplierMovement() = default;

void TCustomerSupplierMovement::ReleaseRun() { cdsPessoas.reset(); }

void TCustomerSupplierMovement::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FTipo = StrToIntDef(Trim(RepParam("pTipoPessoas")), 1);
  FDetalhar = StrToIntDef(Trim(RepParam("pDetalhar")), 0) == 1;
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  CreateHeader({8, 8}, true);
  RepParam("C1", "Razão Social");
  RepParam("C2", "Inscrição Federal");
  RepParam("C3", "Inscrição Estadual");
  RepParam("C4", "Telefone");
  RepParam("C5", "Endereço");
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TCustomerSupplierMovement::ImprimirEstab() {
  if (FTipo == 1 || FTipo == 2) ImprimirBloco("CLIENTES", true);
  // The suppliers always start a page of their own.
  if (FTipo == 1) Rep()->SetCSLIsPageEnd(true);
  if (FTipo == 1 || FTipo == 3) ImprimirBloco("FORNECEDORES", false);
  return true;
}

void TCustomerSupplierMovement::LimparValores() {
  for (const char* r : {"R1", "R2", "R3", "R4"}) RepParam(r, "");
}

void TCustomerSupplierMovement::ImprimirTitulos() {
  RepPrintSection(kTitulo);
  RepPrintSection(kColunas);
  if (FDetalhar) RepPrintSection(kColunaEndereco);
}

void TCustomerSupplierMovement::ImprimirBloco(const char* titulo, bool clientes) {
  RepParam("RSubTitulo", titulo);
  LimparValores();
  // A page about to start prints the titles under its header.
  if (!Rep()->CSLIsPageEnd() && Rep()->PageOpen() && !Continuous()) {
    if (!Rep()->CanPrintSection(kBloco))
      Rep()->SetCSLIsPageEnd(true);
    else
      ImprimirTitulos();
  }

  cdsPessoas.reset(Nutildb::ExecutarSQL(clientes ? SqlPessoas("LCTOFISSAI", "LS") : SqlPessoas("LCTOFISENT", "LE"),
                                        VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal}), true,
                                        false, -1, "", nullptr, true));
  TnClientDataSet* c = cdsPessoas.get();
  auto ix = [c](const char* nome) { return c->FieldByName(nome)->Index(); };
  ixNOMEPESSOA = ix("NOMEPESSOA");
  ixTIPOINSCR = ix("TIPOINSCR");
  ixINSCRFEDERAL = ix("INSCRFEDERAL");
  ixLOGRADPESSOA = ix("LOGRADPESSOA");
  ixENDERECOPESSOA = ix("ENDERECOPESSOA");
  ixNUMENDERPESSOA = ix("NUMENDERPESSOA");
  ixCOMPLENDERPESSOA = ix("COMPLENDERPESSOA");
  ixBAIRROENDERPESSOA = ix("BAIRROENDERPESSOA");
  ixSIGLAESTADO = ix("SIGLAESTADO");
  ixNOMEMUNIC = ix("NOMEMUNIC");
  ixCEPENDERPESSOA = ix("CEPENDERPESSOA");
  ixDDDFONE = ix("DDDFONE");
  ixNUMEROFONE = ix("NUMEROFONE");
  ixINSCRESTAD = ix("INSCRESTAD");
  ixEMAIL = ix("EMAIL");

  auto texto = [c](int i) { return c->Fields(i)->AsString(); };
  for (c->First(); !c->Eof(); c->Next()) {
    LimparValores();
    RepParam("R1", texto(ixNOMEPESSOA));
    RepParam("R2", Xorbfuncoes_u::FormatarInscrFederal(c->Fields(ixTIPOINSCR)->AsInteger() - 1, texto(ixINSCRFEDERAL),
                                                       FCodigoEmpresa, false));
    RepParam("R3", Xorbfuncoes_u::FormatarInscricaoEstadual(texto(ixINSCRESTAD)));
    RepParam("R4", c->Fields(ixDDDFONE)->IsNull() ? texto(ixNUMEROFONE)
                                                  : "(" + texto(ixDDDFONE) + ") " + texto(ixNUMEROFONE));
    RepPrintSection(kLinha);
    if (!FDetalhar) continue;
    RepParam("R1", texto(ixLOGRADPESSOA) + " " + texto(ixENDERECOPESSOA) + " " + texto(ixNUMENDERPESSOA) + " " +
                       texto(ixCOMPLENDERPESSOA) + ", " + texto(ixBAIRROENDERPESSOA) + ", " + texto(ixNOMEMUNIC) + "/" +
                       texto(ixSIGLAESTADO));
    RepPrintSection(kEndereco);
  }
}

void TCustomerSupplierMovement::DoAfterSection(TObject* Sender, int Section) {
  if (Section != 1) return;
  TListing::DoAfterSection(Sender, Section);
  ImprimirTitulos();
  Rep()->LabelByName("Etiqueta11")->SetVisible(true);
  Rep()->LabelByName("Etiqueta18")->SetVisible(false);
  if (Rep()->CanPrintSection(kLinhaColunas)) RepPrintSection(kLinhaColunas);
}

FISREP_REPORT_CLASS(TCustomerSupplierMovement)
