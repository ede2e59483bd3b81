// The company options of the acc_getoptions row as typed fields, in catalogue order within each
// type. TDC_Options inherits them, so business code reads `Options().UseHijriDate`. The column
// that fills each field and its conversion are listed in options_columns.cpp.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

// The restaurant's advance-order settings.
struct TResOptions {
  int NormalBill = 0;
  int AdvBill = 0;
  TDateTime FromAdv_Time;  // time of day
  TDateTime ToAdv_Time;    // time of day
  int AdvPerLevel = 0;
};

struct CompanyOptionFields {
  // Booleans: true exactly for the text "1" (DEF_HASManf: for "0"; AddReCalcCostToSchedule: "2" of its column).
  bool ThereDataCollector=false, UseHijriDate=false, cost4aacc=false, OrderMMByMadeanThenDaen=false,
      ShowBillOrderNo=false, Ask4PersonCount=false, Ask4ResPaytype=false, Ask4TbGarsonName=false,
      checkGarsonOnTbClose=false, MultiGrasonsforTb=false, AutoDelTempTb=false,
      HideEmpytSection=false, PreventClosrCashIFTbOPend=false, EnabelMultiAccCurreny=false,
      SeperateAccsbyCur=false, groupMatInKS=false, DisableEditlist=false, ShowRawItemsInKt=false,
      TraferDeliveronDel=false, ShowGarsonInFastFood=false, ForecGarsonInFastFood=false,
      TouchShowMatName=false, AutoPrintRep=false, Askbe4print=false, ClientDisok=false,
      ShowMadeanDaenInCashBill=false, ReEncodeMAterial=false, AutoEnCodeItems=false,
      ReEncodeAccCode=false, CompressExportBills=false, exportAuditBills=false,
      exportAuditBonds=false, exportAuditOrders=false, ExportAuditOffers=false,
      ViewFrezMatTree=false, EnableImportFilter=false, ShowPrInRetransBill=false,
      ReleaseBransh=false, ReleaseUnitsRate=false, UpdateAllUnitsPrice=false,
      ManualExportEdits=false, Export_LockDataAfterTrans=false, PrintBillDet=false,
      PrintBillSN=false, PrintAccBal=false, PrintResMatUnit=false, PrintKetUt=false,
      SeperatePrintByClass=false, PrintUserInKitchen=false, Alterbillprice=false,
      AutoBuildOrderBill=false, roundafet_comma=false, GroupPointasPerOfBill=false,
      SpendPointasPerOfBill=false, GroupSameBnAcc=false, lockClientOtherCur=false,
      Alert4GroupSameBnAcc=false, Ask_Ins=false, PrintDisAccAsPer=false, BillAudit=false,
      releaserBnIds=false, PosCheckReturn=false, PosShowMatCode=false,
      PrintChangeBillsInDoubleMode=false, PrintRetrunPos=false, AutoPostPosBills=false,
      CentralCash=false, CentralCashRound=false, ReturnFromSamePos=false,
      NewVouchrForPartCollect=false, PosSetUnitByQty=false, ShowPosSavePrice=false, GroupSn=false,
      PrintResBillId=false, PrintKetPrice=false, closetbonPrint=false, PrintTbbillAtClose=false,
      Pos_PrintBillNumber=false, ShowCurEqualInsedOfRate=false, IsClosedFile=false,
      PrintStrname=false, AskForAmt=false, PrintCustBVal=false, PrintLastCustBVal=false,
      MakeBackUpOnExit=false, BackUpConfirm=false, PrintOverDiscountDet=false,
      PrintCustomerBillAdd=false, CheckPrintSgin=false, CheckPrintSingelPrice=false,
      PrintCashGift=false, PosShowSearchMatBalance=false, PosShowSearchMatPrice=false,
      PosEnableMultiItemBarcode=false, POsSaveTotemp=false, POsAlertNotFindMat=false,
      PayRetunByVouchers=false, PayposBillInAllCur=false, posShowExpList=false,
      posModifySpriceforTotal=false, poscheckExpireDate=false, posEnableAlarms=false,
      PosDiscCheapPriority=false, CloseCashByUser=false, ShowCashRemainValWindow=false,
      PosAskB4Print=false, MakeBond4mat=false, BillPreifBond=false, DispMatCode=false,
      AlterFroRepINMat=false, AlterFroRepOutMat=false, UseServiceStoreForItems=false,
      FixCostDurSameDay=false, PreventBillWhenthereMatu=false, ShowAlterItemInItemSearch=false,
      ISThereStatisticsUnit=false, ISThereMeasurementUnit=false, EnabelMultiItemSpecification=false,
      EnableVat=false, UseRoundAsDiscountInTTC=false, AutoAddUnSpecifiedMatSpec=false,
      ShowItemRelatedSpec=false, AllowRepeatClientName=false, ShowAllStorsBalInItemsSearch=false,
      CalcBillDiscountFrmBillTotal=false, ShowSaveConfirmMsg=false, SAveMPicInDB=false,
      UseSnBuyPrice=false, PreventDelSellByExeccedLimit=false, SetSnPriceFromBuyBills=false,
      AutoGenerateMatSn=false, ManufactureAlertNeg=false, ManufactureNegPrev=false,
      ActiveManufactureBarcode=false, ReleaseIndmakingId=false,
      ManufactureAutoCalcDividPercnet=false, UserTempQuan=false, AlertNegSell=false,
      PreventLossSell=false, AlertBillExpMat=false, PrevBillExpMats=false, buyAlertBillExpMat=false,
      buyPrevBillExpMats=false, PreventNegSell=false, PreventNegSnSell=false,
      UseSnForMatSearch=false, AllowRepMat=false, AllowRepClass=false, AuditClientMax=false,
      AuditonlyCreditBills=false, AuditonlyFinanBills=false, LockMainStor=false, LockMainCC=false,
      LockMainClass=false, PrevBarcodeRep=false, SeperateMatCostForStor=false,
      MatSecAsVariableut=false, AutoAddMatSections=false, UseBillId=false, UniqSn=false,
      MatBalInOrders=false, AutoLinkePayments=false, EffectGiftFroMAtClass=false,
      AutoRetransFer=false, AskForCostReCalc=false, AddReCalcCostToSchedule=false,
      EnableBillDbDiscount=false, EnableInsurance=false, SelectInsurancePerFromBill=false,
      PreventCommaForQty=false, ShowClientINBuyBills=false, ShowSupINSellBills=false,
      QuickClientAddFromBill=false, ReleaseBillIds=false, enforcecardnumforpt=false,
      CalcDelPercentFrmNetPrice=false, UseDelDurPnBuild=false, TargetFrmVoucheredBills=false,
      ConsiderBondrelationinAG=false, PreventSavelaterbn=false, PreventSaveBackbn=false,
      PreventSavelaterbill=false, PreventSaveBackbill=false, MatchCostwithConinv=false,
      AskAaveNewRate=false, BillSeriPerBranch=false, BondSeriPerBranch=false,
      ExchangeItemBtwBrSeries=false, BuildGroupedBnForMultPn=false,
      BuildGroupedBnForPnOperation=false, ReleasePnIds=false, UseSameAccForClients=false,
      BuildCombinVoucherForCashBills=false, LockMainBranch=false, SepeateCostBySn=false,
      SepeatecostBySpecifications=false, SepeatecostByCC=false, SepeatecostByBr=false,
      UseMatCurForCost=false, MatBalInBills=false, FastTreeClasses=false, groupmatb4save=false,
      ShowFastFoodtMatPic=false, DelExpireRef=false, grouprefbyDimen=false, grouprefbyAccnote=false,
      GroupRefPrice=false, GroupRefColor=false, GroupRefSize=false, GroupRefSource=false,
      GroupRefPercent=false, grouprefStor=false, ReturnBuyEffectCost=false,
      UseDateToCloseCash=false, UseDelPer=false, WorkLocalyWhenConnectionLost=false,
      CheckCloseBox=false, HaveCashLoan=false, SendCloseBoxSms=false, SendPosCloseBoxSms=false,
      ExportCloseBox=false, PostCloseBox=false, FastFoodTax=false, CheckCashClose=false,
      CompressCloseCashBills=false, CloseCashByActualVal=false, UseVatForTax=false,
      VatOnCollect=false, gettaxb4discount=false, printcustprice=false, CheckBillMatReturn=false,
      LoadReturnsInNetPrice=false, showtbunit=false, Orsctbytb=false, groupbillmat=false,
      groupOrdermat=false, FastFoodShowPayments=false, FastFoodForceSetDriverInDelv=false,
      DEF_HASManf=false, ShowOnlyDoneLaterOrder=false, Res_HaveCorPrt=false,
      Res_AskFastFoodKind=false, Res_AutoConsumption=false, Res_AutoGenManuInvoices=false,
      Res_EnableSelectQuest=false, Res_checkMatModifiers=false, Res_ShowMOdifierInTouch=false,
      Res_ShowMOdifierAdterQuestion=false, Res_SetBillAtTbOPen=false,
      FastFood_ActiveLaterOrder=false, FastFood_ActiveDelivary=false, MTb_ISLaterBill=false,
      MTb_PrevientAutoMat=false, MTb_ForecTbNote=false, MTb_PriventTransItemToMAngeTb=false,
      MTb_MtbForecNote4transitems=false, SendPaymentAsSms=false, EnableOrderApproval=false,
      DriversHaveCoordinator=false, PreventPrintAutoAddItem=false, UseOutLook=false,
      SendPaymentasemail=false, sendhtmlasembedtext=false, sendCashCloseAsEmail=false, UseSSL=false,
      LockBranchDefCard=false, LockBondDefCard=false, LockCustomBondDefCard=false,
      LockBillDefCard=false, LockPosDefCard=false, LockPaymentsDefCard=false,
      LockOptionsDefCard=false, LockPnDefCard=false, LockTransAction=false, TaxModuleEnabled=false,
      ShowItemSpecInItemSearch=false;
  // Integers: a null column gives 0.
  int CashId=0, CurId=0, GiftAccId=0, AGiftAccId=0, SupAcc=0, ClientAcc=0, AllClientsAcc=0,
      DefDiscount=0, fastpayDiscount=0, OrderAlertDays=0, CalcBillWinsPrIndex=0,
      ProfitPercentType=0, BillcostPrIndex=0, DataCollectorType=0, GfPrIndex=0, CalcDisType=0,
      NumOfCollectionDays=0, AgisntPointAcc=0, PriceOfferPrType=0, holdingposcount=0,
      PointExpiration=0, ClientPointVoucherAcc=0, ClientPointpntype=0, ClientPointpaytype=0,
      Acc_ConfirmColor=0, TaxAccId=0, returnValiedDayes=0, CentralCashRoundType=0,
      PosSavePriceINdex=0, PrintFontSize=0, ShowLaterOrderb4=0, KetCopyCount=0, HoursShift=0,
      CashAccId=0, FastFoodReturnBillType=0, FastFoodBillType=0, ResReturnVaildDaies=0,
      chargeAccount=0, PrintEditorType=0, DiscPeriority=0, Fastfood_ClientSearch=0,
      ManufactureInBondBillType=0, ManufactureOutBondBillType=0, ManufactureInBillType=0,
      ManufactureOutBillType=0, ManufactureOrderBType=0, ExpireDAyesCount=0, buyExpireDAyesCount=0,
      CashDiffAcc=0, SayCount=0, opentbaccid=0, FastFoodCopiesCount=0, FastFoodFontSize=0,
      FastFoodMatCellWidth=0, FastFoodMatClassesHeight=0, FastFoodMatCellHeight=0,
      FastFoodClassCellWidth=0, FastFoodClassCellHeight=0, FastFoodMOdCellHeight=0, ResOverAcc=0,
      Res_CancelResMin=0, Res_orderime=0, Res_DeliveryItem=0, Res_DeliveryFeesAcc=0,
      Res_CellWidth=0, Res_CellHeight=0, Res_EmptyColor=0, Res_BusyColor=0, Res_PrintedColor=0,
      Res_MustDelvColor=0, Res_ReveColor=0, Res_DisAbledColor=0, Res_RenewColor=0, MTb_Client=0,
      UsePort=0;
  // Texts: a null column gives an empty text.
  std::string Date_Format, Quendaversion, DataCollectorPort, DataCollectorBaudRate, EsntialCurName,
      CompName, IMportFilterBill, IMportFilterBond, IMportFilterOrder, IMportFilterPn,
      IMportFilterPOffer, LastYearFile, showingAccName, GiftsGroups, TimeFormat, ResHeader,
      backpath2, backpath, MPIcPath, AttachmentsFolder, AdminMob, ResFooter, Res_CorPrt, MTb_Pwd,
      SMSTxt, PaymentSMS, SMSsender, DriverGpsUserName, DriverGpsPWD, DriverGpsGuid, AddressFormat,
      CashCloseMAils, SmtpServer, ShareLocationMSG, SenderMail, Sendername, MailPass, CurrencyCode;
  // Numbers: a null column gives 0.
  double ProfitPercentage=0, pointperofbill=0, PointPerOfGift=0, Pointlimit=0, GiftPerfromBill=0,
      ReturnVoucherLimit=0, KetPreRightMargin=0, KetPreLeftMargin=0, SnPriceMargin=0, VatTaxPer=0,
      ResVatPer=0;

  TResOptions ResOptions;
  // Not in the row: fixed by the loader.
  bool Marlux_ImportServerCards = false, SyncRetransferdBills = false, Marlux_DeleteClassItems = false,
       Marlux_ReleaseOrgin = false, Marlux_ReleaseOrginBonds = false;
  bool UseMatCosePrForVal = false;  // always true once loaded
};

}  // namespace quenda
