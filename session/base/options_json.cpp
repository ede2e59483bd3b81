// The options object as JSON, member by member under the field names, for plug-ins that ask the
// host for the options of the login. Passwords stay out: plug-ins get no secret.
#include <boost/json.hpp>

#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

bj::value Json(bool v) { return v; }
bj::value Json(int v) { return v; }
bj::value Json(TShortCut v) { return v; }
bj::value Json(double v) { return v; }
bj::value Json(const std::string& v) { return bj::string(v); }
bj::value Json(TDateTime v) { return v.Value(); }  // the day number, as the other objects write dates

}  // namespace

// Every public field must be listed here; a field left out is missing from the plug-ins' view.
boost::json::object TDC_Options::AsJson() const {
  bj::object o;
#define F(name) o[#name] = Json(name);
  F(ThereDataCollector) F(UseHijriDate) F(cost4aacc) F(OrderMMByMadeanThenDaen) F(ShowBillOrderNo)
  F(Ask4PersonCount) F(Ask4ResPaytype) F(Ask4TbGarsonName) F(checkGarsonOnTbClose) F(MultiGrasonsforTb)
  F(AutoDelTempTb) F(HideEmpytSection) F(PreventClosrCashIFTbOPend) F(EnabelMultiAccCurreny) F(SeperateAccsbyCur)
  F(groupMatInKS) F(DisableEditlist) F(ShowRawItemsInKt) F(TraferDeliveronDel) F(ShowGarsonInFastFood)
  F(ForecGarsonInFastFood) F(TouchShowMatName) F(AutoPrintRep) F(Askbe4print) F(ClientDisok)
  F(ShowMadeanDaenInCashBill) F(ReEncodeMAterial) F(AutoEnCodeItems) F(ReEncodeAccCode) F(CompressExportBills)
  F(exportAuditBills) F(exportAuditBonds) F(exportAuditOrders) F(ExportAuditOffers) F(ViewFrezMatTree)
  F(EnableImportFilter) F(ShowPrInRetransBill) F(ReleaseBransh) F(ReleaseUnitsRate) F(UpdateAllUnitsPrice)
  F(ManualExportEdits) F(Export_LockDataAfterTrans) F(PrintBillDet) F(PrintBillSN) F(PrintAccBal)
  F(PrintResMatUnit) F(PrintKetUt) F(SeperatePrintByClass) F(PrintUserInKitchen) F(Alterbillprice)
  F(AutoBuildOrderBill) F(roundafet_comma) F(GroupPointasPerOfBill) F(SpendPointasPerOfBill) F(GroupSameBnAcc)
  F(lockClientOtherCur) F(Alert4GroupSameBnAcc) F(Ask_Ins) F(PrintDisAccAsPer) F(BillAudit)
  F(releaserBnIds) F(PosCheckReturn) F(PosShowMatCode) F(PrintChangeBillsInDoubleMode) F(PrintRetrunPos)
  F(AutoPostPosBills) F(CentralCash) F(CentralCashRound) F(ReturnFromSamePos) F(NewVouchrForPartCollect)
  F(PosSetUnitByQty) F(ShowPosSavePrice) F(GroupSn) F(PrintResBillId) F(PrintKetPrice)
  F(closetbonPrint) F(PrintTbbillAtClose) F(Pos_PrintBillNumber) F(ShowCurEqualInsedOfRate) F(IsClosedFile)
  F(PrintStrname) F(AskForAmt) F(PrintCustBVal) F(PrintLastCustBVal) F(MakeBackUpOnExit)
  F(BackUpConfirm) F(PrintOverDiscountDet) F(PrintCustomerBillAdd) F(CheckPrintSgin) F(CheckPrintSingelPrice)
  F(PrintCashGift) F(PosShowSearchMatBalance) F(PosShowSearchMatPrice) F(PosEnableMultiItemBarcode) F(POsSaveTotemp)
  F(POsAlertNotFindMat) F(PayRetunByVouchers) F(PayposBillInAllCur) F(posShowExpList) F(posModifySpriceforTotal)
  F(poscheckExpireDate) F(posEnableAlarms) F(PosDiscCheapPriority) F(CloseCashByUser) F(ShowCashRemainValWindow)
  F(PosAskB4Print) F(MakeBond4mat) F(BillPreifBond) F(DispMatCode) F(AlterFroRepINMat)
  F(AlterFroRepOutMat) F(UseServiceStoreForItems) F(FixCostDurSameDay) F(PreventBillWhenthereMatu) F(ShowAlterItemInItemSearch)
  F(ISThereStatisticsUnit) F(ISThereMeasurementUnit) F(EnabelMultiItemSpecification) F(EnableVat) F(UseRoundAsDiscountInTTC)
  F(AutoAddUnSpecifiedMatSpec) F(ShowItemRelatedSpec) F(AllowRepeatClientName) F(ShowAllStorsBalInItemsSearch) F(CalcBillDiscountFrmBillTotal)
  F(ShowSaveConfirmMsg) F(SAveMPicInDB) F(UseSnBuyPrice) F(PreventDelSellByExeccedLimit) F(SetSnPriceFromBuyBills)
  F(AutoGenerateMatSn) F(ManufactureAlertNeg) F(ManufactureNegPrev) F(ActiveManufactureBarcode) F(ReleaseIndmakingId)
  F(ManufactureAutoCalcDividPercnet) F(UserTempQuan) F(AlertNegSell) F(PreventLossSell) F(AlertBillExpMat)
  F(PrevBillExpMats) F(buyAlertBillExpMat) F(buyPrevBillExpMats) F(PreventNegSell) F(PreventNegSnSell)
  F(UseSnForMatSearch) F(AllowRepMat) F(AllowRepClass) F(AuditClientMax) F(AuditonlyCreditBills)
  F(AuditonlyFinanBills) F(LockMainStor) F(LockMainCC) F(LockMainClass) F(PrevBarcodeRep)
  F(SeperateMatCostForStor) F(MatSecAsVariableut) F(AutoAddMatSections) F(UseBillId) F(UniqSn)
  F(MatBalInOrders) F(AutoLinkePayments) F(EffectGiftFroMAtClass) F(AutoRetransFer) F(AskForCostReCalc)
  F(AddReCalcCostToSchedule) F(EnableBillDbDiscount) F(EnableInsurance) F(SelectInsurancePerFromBill) F(PreventCommaForQty)
  F(ShowClientINBuyBills) F(ShowSupINSellBills) F(QuickClientAddFromBill) F(ReleaseBillIds) F(enforcecardnumforpt)
  F(CalcDelPercentFrmNetPrice) F(UseDelDurPnBuild) F(TargetFrmVoucheredBills) F(ConsiderBondrelationinAG) F(PreventSavelaterbn)
  F(PreventSaveBackbn) F(PreventSavelaterbill) F(PreventSaveBackbill) F(MatchCostwithConinv) F(AskAaveNewRate)
  F(BillSeriPerBranch) F(BondSeriPerBranch) F(ExchangeItemBtwBrSeries) F(BuildGroupedBnForMultPn) F(BuildGroupedBnForPnOperation)
  F(ReleasePnIds) F(UseSameAccForClients) F(BuildCombinVoucherForCashBills) F(LockMainBranch) F(SepeateCostBySn)
  F(SepeatecostBySpecifications) F(SepeatecostByCC) F(SepeatecostByBr) F(UseMatCurForCost) F(MatBalInBills)
  F(FastTreeClasses) F(groupmatb4save) F(ShowFastFoodtMatPic) F(DelExpireRef) F(grouprefbyDimen)
  F(grouprefbyAccnote) F(GroupRefPrice) F(GroupRefColor) F(GroupRefSize) F(GroupRefSource)
  F(GroupRefPercent) F(grouprefStor) F(ReturnBuyEffectCost) F(UseDateToCloseCash) F(UseDelPer)
  F(WorkLocalyWhenConnectionLost) F(CheckCloseBox) F(HaveCashLoan) F(SendCloseBoxSms) F(SendPosCloseBoxSms)
  F(ExportCloseBox) F(PostCloseBox) F(FastFoodTax) F(CheckCashClose) F(CompressCloseCashBills)
  F(CloseCashByActualVal) F(UseVatForTax) F(VatOnCollect) F(gettaxb4discount) F(printcustprice)
  F(CheckBillMatReturn) F(LoadReturnsInNetPrice) F(showtbunit) F(Orsctbytb) F(groupbillmat)
  F(groupOrdermat) F(FastFoodShowPayments) F(FastFoodForceSetDriverInDelv) F(DEF_HASManf) F(ShowOnlyDoneLaterOrder)
  F(Res_HaveCorPrt) F(Res_AskFastFoodKind) F(Res_AutoConsumption) F(Res_AutoGenManuInvoices) F(Res_EnableSelectQuest)
  F(Res_checkMatModifiers) F(Res_ShowMOdifierInTouch) F(Res_ShowMOdifierAdterQuestion) F(Res_SetBillAtTbOPen) F(FastFood_ActiveLaterOrder)
  F(FastFood_ActiveDelivary) F(MTb_ISLaterBill) F(MTb_PrevientAutoMat) F(MTb_ForecTbNote) F(MTb_PriventTransItemToMAngeTb)
  F(MTb_MtbForecNote4transitems) F(SendPaymentAsSms) F(EnableOrderApproval) F(DriversHaveCoordinator) F(PreventPrintAutoAddItem)
  F(UseOutLook) F(SendPaymentasemail) F(sendhtmlasembedtext) F(sendCashCloseAsEmail) F(UseSSL)
  F(LockBranchDefCard) F(LockBondDefCard) F(LockCustomBondDefCard) F(LockBillDefCard) F(LockPosDefCard)
  F(LockPaymentsDefCard) F(LockOptionsDefCard) F(LockPnDefCard) F(LockTransAction) F(TaxModuleEnabled)
  F(ShowItemSpecInItemSearch) F(CashId) F(CurId) F(GiftAccId) F(AGiftAccId)
  F(SupAcc) F(ClientAcc) F(AllClientsAcc) F(DefDiscount) F(fastpayDiscount)
  F(OrderAlertDays) F(CalcBillWinsPrIndex) F(ProfitPercentType) F(BillcostPrIndex) F(DataCollectorType)
  F(GfPrIndex) F(CalcDisType) F(NumOfCollectionDays) F(AgisntPointAcc) F(PriceOfferPrType)
  F(holdingposcount) F(PointExpiration) F(ClientPointVoucherAcc) F(ClientPointpntype) F(ClientPointpaytype)
  F(Acc_ConfirmColor) F(TaxAccId) F(returnValiedDayes) F(CentralCashRoundType) F(PosSavePriceINdex)
  F(PrintFontSize) F(ShowLaterOrderb4) F(KetCopyCount) F(HoursShift) F(CashAccId)
  F(FastFoodReturnBillType) F(FastFoodBillType) F(ResReturnVaildDaies) F(chargeAccount) F(PrintEditorType)
  F(DiscPeriority) F(Fastfood_ClientSearch) F(ManufactureInBondBillType) F(ManufactureOutBondBillType) F(ManufactureInBillType)
  F(ManufactureOutBillType) F(ManufactureOrderBType) F(ExpireDAyesCount) F(buyExpireDAyesCount) F(CashDiffAcc)
  F(SayCount) F(opentbaccid) F(FastFoodCopiesCount) F(FastFoodFontSize) F(FastFoodMatCellWidth)
  F(FastFoodMatClassesHeight) F(FastFoodMatCellHeight) F(FastFoodClassCellWidth) F(FastFoodClassCellHeight) F(FastFoodMOdCellHeight)
  F(ResOverAcc) F(Res_CancelResMin) F(Res_orderime) F(Res_DeliveryItem) F(Res_DeliveryFeesAcc)
  F(Res_CellWidth) F(Res_CellHeight) F(Res_EmptyColor) F(Res_BusyColor) F(Res_PrintedColor)
  F(Res_MustDelvColor) F(Res_ReveColor) F(Res_DisAbledColor) F(Res_RenewColor) F(MTb_Client)
  F(UsePort) F(Date_Format) F(Quendaversion) F(DataCollectorPort) F(DataCollectorBaudRate)
  F(EsntialCurName) F(CompName) F(IMportFilterBill) F(IMportFilterBond) F(IMportFilterOrder)
  F(IMportFilterPn) F(IMportFilterPOffer) F(LastYearFile) F(showingAccName) F(GiftsGroups)
  F(TimeFormat) F(ResHeader) F(backpath2) F(backpath) F(MPIcPath)
  F(AttachmentsFolder) F(AdminMob) F(ResFooter) F(Res_CorPrt) F(SMSTxt)
  F(PaymentSMS) F(SMSsender) F(DriverGpsUserName) F(DriverGpsGuid) F(AddressFormat)
  F(CashCloseMAils) F(SmtpServer) F(ShareLocationMSG) F(SenderMail) F(Sendername)
  F(CurrencyCode) F(ProfitPercentage) F(pointperofbill) F(PointPerOfGift) F(Pointlimit)
  F(GiftPerfromBill) F(ReturnVoucherLimit) F(KetPreRightMargin) F(KetPreLeftMargin) F(SnPriceMargin)
  F(VatTaxPer) F(ResVatPer) F(Marlux_ImportServerCards) F(SyncRetransferdBills) F(Marlux_DeleteClassItems)
  F(Marlux_ReleaseOrgin) F(Marlux_ReleaseOrginBonds) F(UseMatCosePrForVal)
  F(UseStorLimit) F(Show_Zero_After_POint) F(comma_thousand) F(TherIsSpecialMatCC) F(TherIsDelegate)
  F(ThereGroupPosConditionDiscount) F(ThereMatPosConditionDiscount) F(TherePosTotalDiscount) F(ThereISColor) F(ThereISSize)
  F(ThereISSource) F(ThereISPercent) F(EnableTranactionLog) F(IsThereCC) F(IsThereMatSeciotns)
  F(IsThereProcessDetails) F(UseContinousInvCost) F(HaveClientAddress) F(HaveClientCountry) F(HaveClientCity)
  F(HaveClientStreet) F(HaveClientRegion) F(IsThereDelivary) F(COUNT_AFTER_COMMA_COUNT) F(COUNT_AFTER_COMMA_PRICE)
  F(RoundLimit) F(CloseCashBillId) F(CloseCashBondId) F(ResStockId) F(HOtelLaterRoomAcc)
  F(Format_price_thousand) F(Format_count_thousand) F(Format_Extended_thousand) F(Format_Currency_thousand) F(Format_NoRound_thousand)
  F(DefPrinterName) F(Res_ItemsFont) F(ReadyOrderFooter) F(AccFileStartDate) F(AccFileEndDate)
  F(AccFileLockDate) F(User_screenSaver) F(User_ShowDown) F(User_FindMatSortType) F(User_FindMatBy)
  F(User_FindMatSearchType) F(MaxposDiscount) F(MaxposDiscount2) F(MaxAllowedVal) F(User_HaveSellLimit)
  F(User_HaveSellLimitIndex) F(User_LimitMargin) F(User_RestrictTransActions) F(User_PreventZeroSales) F(User_PreventNegSal)
  F(User_PreventBillWhenthereMatu) F(User_RestrictTransActionsHoursPeriod) F(User_AllowedBillPrintCount) F(User_AllowedBnPrintCount) F(User_LockTbAfterPrint)
  F(User_HideOtherUsersBills) F(User_PosClasses) F(User_PosStor) F(User_TbSections) F(User_Paytypes)
  F(User_PosCash) F(User_DiffCashAcc) F(User_ReturnBill) F(User_PosCashClose) F(User_PosCostCenter)
  F(User_PosFastFood) F(User_PosRes) F(User_PosPos) F(User_PosDel) F(User_PosCustGrp)
  F(User_BranchId) F(User_OrderType) F(User_Use_PosProperty) F(User_UseGarsonPwd) F(Cur_PosClasses)
  F(Cur_PosStor) F(Cur_TbSections) F(Cur_Paytypes) F(Cur_PosCash) F(Cur_PosDiffCashAcc)
  F(Cur_PosReturnBill) F(Cur_PosCashClose) F(Cur_PosCostCenter) F(Cur_PosFastFood) F(Cur_PosRes)
  F(Cur_Pospos) F(Cur_PosDel) F(Cur_PosCustGrp) F(Cur_BranchId) F(Cur_OrderType)
  F(Cur_Use_PosProperty) F(ShortCust_Key_Post) F(ShortCust_Key_Delete) F(ShortCust_Key_Edit) F(ShortCust_Key_Print)
  F(ShortCust_Key_Cancel) F(ShortCust_Key_Post_Append) F(ShortCust_Key_SavePrint) F(ShortCust_Key_First) F(ShortCust_Key_Last)
  F(ShortCust_Key_Next) F(ShortCust_Key_Prior) F(ShortCust_Key_Search) F(ShortCust_Key_Repeat) F(ShortCust_Key_calc)
  F(ShortCust_Key_Preview) F(ShortCust_Key_RepaetFrm) F(ShortCust_Key_LastFrm) F(ShortCust_Key_opencash) F(ShortCust_Key_NewForm)
  F(ShortCust_Key_ChangeBill) F(ShortCust_Key_ShowShortCust) F(ShortCust_Key_ActiveShortCust) F(Permission_ShowAccBalance) F(Pocket_GpsUser)
  F(Pocket_GpsGuid) F(ReportsAddAlias) F(ReportsRoundResults) F(APIDate_Format) F(UseResSotck)
  F(TryCount) F(UsePasswordTologin) F(LastLoginParam) F(ShortCust_Key_Close)
#undef F
  o["ResOptions"] = bj::object{{"NormalBill", ResOptions.NormalBill},
                               {"AdvBill", ResOptions.AdvBill},
                               {"FromAdv_Time", ResOptions.FromAdv_Time.Value()},
                               {"ToAdv_Time", ResOptions.ToAdv_Time.Value()},
                               {"AdvPerLevel", ResOptions.AdvPerLevel}};
  bj::array items;
  for (const Restbmat_& m : tbmatarr_) items.push_back(bj::object{{"m_id", m.m_id}});
  o["tbmatarr_"] = std::move(items);
  bj::array menus;
  for (const TMenusShortCuts& s : MenusShortCuts)
    menus.push_back(bj::object{{"ShortCut", s.ShortCut}, {"ShortCutText", s.ShortCutText}, {"ShortCutType", s.ShortCutType},
                                {"MenuName", s.MenuName}, {"Descrip", s.Descrip}, {"Param1", s.Param1}, {"Param4", s.Param4},
                                {"Param2", s.Param2}, {"Param3", s.Param3}});
  o["MenusShortCuts"] = std::move(menus);
  bj::array payments;
  for (const TPaymentShortCust& p : PaymentsShortCusts)
    payments.push_back(bj::object{{"ShortCut", p.ShortCut}, {"PtId", p.PtId}});
  o["PaymentsShortCusts"] = std::move(payments);
  o["Cur_BranchSonsArr"] = bj::value_from(Cur_BranchSonsArr);
  return o;
}

}  // namespace quenda
