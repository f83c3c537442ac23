// The ECF exit list: the fiscal-printer list over LCTOFISSAIECF and its rate tables.
#include "reports/conference/EcfExitCheckList/EcfExitCheckList.h"

#include "frame/nrwBaseDllReg.h"

namespace {

// Supplies the exit-side settings for the shared fiscal-printer list: key column, amount columns
// and the two rate queries; the class passes them to its base and adds no logic of its own. Both
// queries return CHAVE, ALIQ, BASE and VALOR and take :e, :s, :i and :f, so keep those names
// identical in the two.
const conference::EcfModelo kModelo = {
    "CHAVELCTOFISSAI",
    {"TOTALBRUTO", "VALORCANCELADO", "VALORDESCONTO", "VALORISENTO", "VALORSUBTRIBUT", "VALORNAOINCIDENCIA",
     "ACRESCIMOFINANCEIRO", "OUTRASIPI"},
    "select I.CHAVELCTOFISSAI CHAVE, I.ALIQICMS ALIQ, I.BASECALCULOICMS BASE, I.VALORICMS VALOR from "
    "LCTOFISSAIECFICMS I join LCTOFISSAI L on L.CODIGOEMPRESA = I.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
    "I.CHAVELCTOFISSAI where I.CODIGOEMPRESA = :e and I.CODIGOESTAB = :s and L.DATALCTOFIS between :i and :f",
    "select I.CHAVELCTOFISSAI CHAVE, I.ALIQISSQN ALIQ, I.BASECALCULOISSQN BASE, I.VALORISSQN VALOR from "
    "LCTOFISSAIECFISSQN I join LCTOFISSAI L on L.CODIGOEMPRESA = I.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
    "I.CHAVELCTOFISSAI where I.CODIGOEMPRESA = :e and I.CODIGOESTAB = :s and L.DATALCTOFIS between :i and :f",
    false,
    11,
    {12, 14},
    {16, 17, 14}};

}  // namespace

// kModelo has static storage, so it outlives the report object.
TEcfExitCheckList::TEcfExitCheckList(TnrwReport* rep) : TEcfCheckList(rep, kModelo) {}

FISREP_REPORT_CLASS(TEcfExitCheckList)
