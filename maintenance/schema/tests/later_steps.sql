-- Tables and columns that a company database gains through its upgrade steps after the base
-- schema, as far as the code reads or writes them. Tests lay this once over the base schema
-- (every statement may run again) until the steps themselves are registered.
ALTER TABLE acc_account ADD COLUMN IF NOT EXISTS acc_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acc_domain varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS acc_curlist varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS acc_vatper double NOT NULL DEFAULT 0;
ALTER TABLE acc_bonds ADD COLUMN IF NOT EXISTS bn_isposted set('Y','N') NOT NULL DEFAULT 'Y';
ALTER TABLE delegate ADD COLUMN IF NOT EXISTS del_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Del_IsSupervisor set('Y','N') NOT NULL DEFAULT 'N';
ALTER TABLE bill ADD COLUMN IF NOT EXISTS Bill_VAtVal double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_insval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_brid int NOT NULL DEFAULT 0;
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS BType_exchange char(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS BType_inbillid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_refbills varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS btype_stockresfrmstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_stockrestostor int NOT NULL DEFAULT 0;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS continuousinv_price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MatDiscount2 double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MatAdd double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_vatval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_ccid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_delvstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_delvtostor int NOT NULL DEFAULT 0;
ALTER TABLE material_class ADD COLUMN IF NOT EXISTS material_classtype int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_color int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_sections ADD COLUMN IF NOT EXISTS Sec_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE clientspecialpr ADD COLUMN IF NOT EXISTS cps_clientid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_groupid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_matid int NOT NULL DEFAULT 0;
ALTER TABLE garcon ADD COLUMN IF NOT EXISTS garcon_brid int NOT NULL DEFAULT 0;
ALTER TABLE assets ADD COLUMN IF NOT EXISTS ass_brid int NOT NULL DEFAULT 0;
ALTER TABLE storage ADD COLUMN IF NOT EXISTS Storage_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS mat_posamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_lastcost double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_colorid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_Sourceid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_percentid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS matbal_sn varchar(255) NOT NULL DEFAULT '';
ALTER TABLE mat_account ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_disc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_disc2 int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_gift int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add_gift int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_sup int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_vat int NOT NULL DEFAULT 0;
ALTER TABLE user_permissions ADD COLUMN IF NOT EXISTS checkworkingstimes set('Y','N') NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS workingdays varchar(7) NOT NULL DEFAULT '1111111',
  ADD COLUMN IF NOT EXISTS workingstime time,
  ADD COLUMN IF NOT EXISTS workingetime time;
CREATE TABLE IF NOT EXISTS comp_branchs (
  br_id int NOT NULL PRIMARY KEY, br_name varchar(255) NOT NULL DEFAULT '', br_code varchar(30) NOT NULL DEFAULT '',
  br_fatherid int NOT NULL DEFAULT 0, per_level int NOT NULL DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS currency_bulletin (
  cb_id int NOT NULL AUTO_INCREMENT, cb_curid int NOT NULL DEFAULT 0, cb_Sdate date DEFAULT NULL,
  cb_Edate date DEFAULT NULL, cb_CurEqaul double NOT NULL DEFAULT 1, PRIMARY KEY (cb_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS paytype (
  pt_id int NOT NULL AUTO_INCREMENT, pt_name varchar(100) DEFAULT '', pt_accid int NOT NULL DEFAULT 0,
  pt_type int NOT NULL DEFAULT 0, pt_isactive char(1) NOT NULL DEFAULT 'Y', pt_pic blob,
  pt_chargeaccid int NOT NULL DEFAULT 0, pt_chargeper double NOT NULL DEFAULT 0,
  pt_chargelimit double NOT NULL DEFAULT 0, PRIMARY KEY (pt_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS driver (
  driver_id int NOT NULL AUTO_INCREMENT, driver_brid int NOT NULL DEFAULT 0, driver_name varchar(100) DEFAULT '',
  driver_ename varchar(100) DEFAULT '', driver_IsActive char(1) NOT NULL DEFAULT 'Y', PRIMARY KEY (driver_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS supervisor_dels (
  SupDel_Id int NOT NULL AUTO_INCREMENT, Sup_Id int UNSIGNED NOT NULL DEFAULT 0, Del_Id int UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SupDel_Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS mat_group_det (mg_ID int NOT NULL, mat_ID int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS class_sons (class_FId int NOT NULL, class_Id int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS pos_bill_post (pbp_endbillid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS cust_reports (rep_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  rep_name varchar(255) NOT NULL DEFAULT '', rep_ename varchar(255) NOT NULL DEFAULT '', rep_repid int DEFAULT 0,
  auto_params text, MenuName varchar(255) NOT NULL DEFAULT '', rep_brid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS tbl_custom_payments (cp_id int NOT NULL AUTO_INCREMENT,
  cp_arname varchar(255) NOT NULL DEFAULT '', cp_enname varchar(255) NOT NULL DEFAULT '',
  pre_level int NOT NULL DEFAULT 0, branch_id int NOT NULL DEFAULT 0, PRIMARY KEY (cp_id)) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS bill_references (billref_orginbillid int NOT NULL, billref_subbillid int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_comp (inscomp_id int NOT NULL PRIMARY KEY, inscomp_name varchar(100) DEFAULT '',
  inscomp_ename varchar(100) DEFAULT '', inscomp_accid int DEFAULT 0, inscomp_discount double DEFAULT 0,
  per_level int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class (ic_ID int NOT NULL PRIMARY KEY, ic_Name varchar(100) DEFAULT '',
  ic_eName varchar(100) DEFAULT '', ic_inscomp_id int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class_det (mat_id int NOT NULL, mat_type int NOT NULL, ic_ID int NOT NULL,
  icd_per double DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS Res_MatsLimit (rml_matid int NOT NULL, rml_permitamt double NOT NULL DEFAULT 0,
  rml_frmbillid int DEFAULT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS branch_matvat (brv_ID int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  brv_brid int NOT NULL DEFAULT 0, brv_matid int NOT NULL DEFAULT 0, brv_vatper double NOT NULL DEFAULT 0,
  brv_vatval double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS deliverycompspecialpr (dcsp_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dcsp_utid int NOT NULL DEFAULT 0, dcsp_delcompid int NOT NULL DEFAULT 0, dcsp_price double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS packing_list_bills (pl_id int NOT NULL, bill_id int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS `branch_a_options` (
  `OP_Var` varchar(100) NOT NULL DEFAULT '',
  `OP_Value` text,
  PRIMARY KEY (`OP_Var`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `branch_user_options` ( -- inferred
  `ID` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `USER_ID` int(10) unsigned NOT NULL DEFAULT 0,
  `CONTROL_ID` int(10) unsigned NOT NULL DEFAULT 0,
  `CONTROL_VALUE` text NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `USER_CONTROL` (`USER_ID`,`CONTROL_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `ScheduleTask_tbl` (
  `sch_id` int(11) NOT NULL AUTO_INCREMENT,
  `sch_Name` varchar(255) DEFAULT NULL,
  `sch_TypeId` int(11) DEFAULT NULL,
  `sch_RepeatType` int(11) DEFAULT NULL,
  `sch_PeriodLength` int(11) DEFAULT NULL,
  `sch_Time` time DEFAULT NULL,
  `sch_LastExcute` datetime DEFAULT NULL,
  `sch_param` text,
  `scheduletask_count` int(11) DEFAULT 0,
  `scheduletask_executedcount` int(11) DEFAULT 0,
  `scheduletask_UserId` int(11) DEFAULT 0,
  `scheduletask_StartDate` date DEFAULT NULL,
  `sch_LastErrorMsg` varchar(255) DEFAULT NULL,
  PRIMARY KEY (`sch_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `sync` (
  `sync_id` int(11) NOT NULL AUTO_INCREMENT,
  `sync_name` varchar(30) DEFAULT '',
  `sync_note` varchar(254) DEFAULT '',
  `sync_syncserverid` int(11) DEFAULT 0,
  `sync_expbills` varchar(1000) DEFAULT NULL,
  `sync_expbn` varchar(1000) DEFAULT NULL,
  `sync_exporders` varchar(400) DEFAULT NULL,
  `sync_exppr` varchar(400) DEFAULT NULL,
  `sync_impbills` varchar(1000) DEFAULT NULL,
  `sync_impbn` varchar(1000) DEFAULT NULL,
  `sync_imporders` varchar(400) DEFAULT NULL,
  `sync_imppr` varchar(254) DEFAULT NULL,
  `sync_ExpTbls` varchar(255) DEFAULT NULL,
  `sync_ImpTbls` varchar(255) DEFAULT NULL,
  `sync_Expstrbalance` set('Y','N') DEFAULT 'N',
  `sync_syncperiod` int(11) DEFAULT 60,
  `sync_syncStorbalperiod` int(11) DEFAULT 300,
  `sync_locksyncb4date` date DEFAULT NULL,
  `sync_syncedit` set('Y','N') DEFAULT NULL,
  `sync_syncdel` set('Y','N') DEFAULT NULL,
  `sync_imppns` varchar(400) DEFAULT NULL,
  `sync_exppns` varchar(400) DEFAULT NULL,
  `sync_uuid` varchar(50) DEFAULT NULL,
  `sync_syncactivity` set('Y','N') DEFAULT NULL,
  `sync_Brid` int(11) DEFAULT 0,
  `sync_plugins` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`sync_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `tbl_pocket_options` ( -- inferred
  `option_id` int(11) NOT NULL AUTO_INCREMENT,
  `option_code` varchar(100) NOT NULL DEFAULT '',
  `option_value` text,
  PRIMARY KEY (`option_id`),
  KEY `option_code` (`option_code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `temp_a_options` (
  `OP_Var` varchar(100) NOT NULL DEFAULT '',
  `OP_Value` text,
  PRIMARY KEY (`OP_Var`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `custom_menu` (
  `cm_id` int(11) NOT NULL AUTO_INCREMENT,
  `cm_menuid` int(11) DEFAULT NULL,
  `cm_fatherid` int(11) DEFAULT NULL,
  `cm_Origin` int(11) DEFAULT NULL,
  `cm_OriginId` int(11) DEFAULT NULL,
  `cm_menuname` varchar(255) DEFAULT NULL,
  `cm_visible` set('Y','N') DEFAULT 'Y',
  PRIMARY KEY (`cm_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `transactions_log` (
  `trlg_id` int(11) NOT NULL AUTO_INCREMENT,
  `tran_id` int(11) NOT NULL DEFAULT '0',
  `tran_uuid` varchar(50) NOT NULL DEFAULT '',
  `tran_user_id` int(11) NOT NULL DEFAULT '0',
  `tran_datetime` datetime DEFAULT NULL,
  `tran_orgin` int(1) NOT NULL DEFAULT '0',
  `tran_orgin_type` int(11) NOT NULL DEFAULT '0',
  `tran_type` int(1) NOT NULL DEFAULT '0',
  `trlg_uuid` varchar(50) NOT NULL DEFAULT '',
  `tran_isactive` set('Y','N') DEFAULT 'Y',
  PRIMARY KEY (`trlg_id`),
  KEY `UK_tran_uuid` (`tran_uuid`),
  KEY `UK_trlg_uuid` (`trlg_uuid`),
  KEY `UK_tran_orgin` (`tran_orgin`),
  KEY `UK_tran_orgin_type` (`tran_orgin_type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `User_options` ( -- inferred
  `ID` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `USER_ID` int(10) unsigned NOT NULL DEFAULT 0,
  `CONTROL_ID` int(10) unsigned NOT NULL DEFAULT 0,
  `CONTROL_VALUE` text NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `USER_CONTROL` (`USER_ID`,`CONTROL_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `supervisor_users` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Sup_Id` int(11) NOT NULL DEFAULT 0,
  `User_Id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `Sup_Id` (`Sup_Id`),
  KEY `User_Id` (`User_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `user_pertemplate` ( -- inferred
  `template_ID` int(11) NOT NULL AUTO_INCREMENT,
  `template_name` varchar(255) NOT NULL DEFAULT '',
  `Permision` text,
  `Perm_BranchCard` text,
  `Perm_AccCard` text,
  `Perm_CcCard` text,
  `Perm_ClassCard` text,
  `Perm_StorCard` text,
  PRIMARY KEY (`template_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `bill_discounts` ( -- inferred
  `bd_id` int(11) NOT NULL AUTO_INCREMENT,
  `bd_bill_id` int(11) NOT NULL DEFAULT 0,
  `bd_bill_details_id` int(11) NOT NULL DEFAULT 0,
  `bd_value` double NOT NULL DEFAULT 0,
  `bd_percent` double NOT NULL DEFAULT 0,
  `bd_gift` double NOT NULL DEFAULT 0,
  `bd_orgin` int(11) NOT NULL DEFAULT 0,
  `bd_orgin_Id` int(11) NOT NULL DEFAULT 0,
  KEY `bd_bill_id` (`bd_bill_id`),
  PRIMARY KEY (`bd_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `bill_Delivery` ( -- inferred
  `bdel_id` int(11) NOT NULL AUTO_INCREMENT,
  `bdel_Billid` int(11) NOT NULL DEFAULT 0,
  `Bdel_DriverId` int(11) NOT NULL DEFAULT 0,
  `Bdel_value` double NOT NULL DEFAULT 0,
  `Bdel_requestdatetime` datetime DEFAULT NULL,
  `Bdel_Deliverdatetime` datetime DEFAULT NULL,
  `Bdel_Delivereddatetime` datetime DEFAULT NULL,
  `Bdel_Approveddatetime` datetime DEFAULT NULL,
  `Bdel_stat` int(11) NOT NULL DEFAULT 0,
  `Bdel_clientaddress` text,
  `Bdel_clientcountry` varchar(255) NOT NULL DEFAULT '',
  `Bdel_clienttel` varchar(255) NOT NULL DEFAULT '',
  `Bdel_DelCompId` int(11) NOT NULL DEFAULT 0,
  `Bdel_DelCompPercent` double NOT NULL DEFAULT 0,
  `Bdel_DelCompFixedValue` double NOT NULL DEFAULT 0,
  `Bdel_DelCompValue` double NOT NULL DEFAULT 0,
  `Bdel_DriverPayments` text,
  KEY `bdel_Billid` (`bdel_Billid`),
  PRIMARY KEY (`bdel_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `pos_bill_Delivery` ( -- inferred
  `bdel_id` int(11) NOT NULL AUTO_INCREMENT,
  `bdel_Billid` int(11) NOT NULL DEFAULT 0,
  `Bdel_DriverId` int(11) NOT NULL DEFAULT 0,
  `Bdel_value` double NOT NULL DEFAULT 0,
  `Bdel_requestdatetime` datetime DEFAULT NULL,
  `Bdel_Deliverdatetime` datetime DEFAULT NULL,
  `Bdel_Delivereddatetime` datetime DEFAULT NULL,
  `Bdel_Approveddatetime` datetime DEFAULT NULL,
  `Bdel_stat` int(11) NOT NULL DEFAULT 0,
  `Bdel_clientaddress` text,
  `Bdel_clientcountry` varchar(255) NOT NULL DEFAULT '',
  `Bdel_clienttel` varchar(255) NOT NULL DEFAULT '',
  `Bdel_DelCompId` int(11) NOT NULL DEFAULT 0,
  `Bdel_DelCompPercent` double NOT NULL DEFAULT 0,
  `Bdel_DelCompFixedValue` double NOT NULL DEFAULT 0,
  `Bdel_DelCompValue` double NOT NULL DEFAULT 0,
  `Bdel_DriverPayments` text,
  KEY `bdel_Billid` (`bdel_Billid`),
  PRIMARY KEY (`bdel_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `pos_bill_addmmdetails` ( -- inferred
  `bamm_id` int(11) NOT NULL AUTO_INCREMENT,
  `bamm_bill_id` int(11) NOT NULL DEFAULT 0,
  `bamm_acc_id` int(11) NOT NULL DEFAULT 0,
  `bamm_cc_id` int(11) NOT NULL DEFAULT 0,
  `bamm_val` double NOT NULL DEFAULT 0,
  `bamm_effect_cost` set('Y','N') NOT NULL DEFAULT 'N',
  `bamm_date` datetime DEFAULT NULL,
  `bamm_racc_id` int(11) NOT NULL DEFAULT 0,
  `bamm_cur_id` int(11) NOT NULL DEFAULT 0,
  `bamm_cur_Equal` double NOT NULL DEFAULT 0,
  `bamm_note` varchar(255) NOT NULL DEFAULT '',
  `bamm_origin` int(11) NOT NULL DEFAULT 0,
  KEY `bamm_bill_id` (`bamm_bill_id`),
  PRIMARY KEY (`bamm_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `pos_add_tb` ( -- inferred
  `Addtb_id` int(11) NOT NULL AUTO_INCREMENT,
  `Bill_id` int(11) NOT NULL DEFAULT 0,
  `Person_num` double NOT NULL DEFAULT 0,
  `orcst_person` double NOT NULL DEFAULT 0,
  `orcst_tb` varchar(255) NOT NULL DEFAULT '',
  `opentb_person` double NOT NULL DEFAULT 0,
  `section_tax` double NOT NULL DEFAULT 0,
  `Nomainclasstax` double NOT NULL DEFAULT 0,
  `bill_tax` double NOT NULL DEFAULT 0,
  `discount_val` double NOT NULL DEFAULT 0,
  `garcon_id` int(11) NOT NULL DEFAULT 0,
  `bill_taxvatval` double NOT NULL DEFAULT 0,
  `bill_taxvatper` double NOT NULL DEFAULT 0,
  `Nomainclasstaxval` double NOT NULL DEFAULT 0,
  `section_taxval` double NOT NULL DEFAULT 0,
  `bill_taxVal` double NOT NULL DEFAULT 0,
  `tb_opendt` datetime DEFAULT NULL,
  `tb_Closedt` datetime DEFAULT NULL,
  `havetax` set('Y','N') NOT NULL DEFAULT 'N',
  KEY `Bill_id` (`Bill_id`),
  PRIMARY KEY (`Addtb_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `material_class_relations` (
  `material_id` int(11) NOT NULL DEFAULT 0,
  `class_id` int(11) NOT NULL DEFAULT 0,
  `class_index` int(11) NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `branch_matprice` ( -- inferred
  `brp_id` int(11) NOT NULL AUTO_INCREMENT,
  `brp_matid` int(11) NOT NULL DEFAULT 0,
  `brp_brid` int(11) NOT NULL DEFAULT 0,
  `brp_price` double NOT NULL DEFAULT 0,
  KEY `brp_matid` (`brp_matid`),
  PRIMARY KEY (`brp_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `select_question_det` ( -- inferred
  `sqd_id` int(11) NOT NULL AUTO_INCREMENT,
  `sqd_mat_ID` int(11) NOT NULL DEFAULT 0,
  KEY `sqd_mat_ID` (`sqd_mat_ID`),
  PRIMARY KEY (`sqd_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `select_question_mats` ( -- inferred
  `sqm_id` int(11) NOT NULL AUTO_INCREMENT,
  `sqm_mat_ID` int(11) NOT NULL DEFAULT 0,
  `sqm_mat_type` int(11) NOT NULL DEFAULT 0,
  KEY `sqm_mat_ID` (`sqm_mat_ID`),
  PRIMARY KEY (`sqm_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `mat_limits` ( -- inferred
  `ml_id` int(11) NOT NULL AUTO_INCREMENT,
  `ml_matid` int(11) NOT NULL DEFAULT 0,
  `ml_strid` int(11) NOT NULL DEFAULT 0,
  `ml_minlimit` double NOT NULL DEFAULT 0,
  `ml_maxlimit` double NOT NULL DEFAULT 0,
  KEY `ml_matid` (`ml_matid`),
  PRIMARY KEY (`ml_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `clientdiscount` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `MatType` int(11) NOT NULL DEFAULT 0,
  `matid` int(11) NOT NULL DEFAULT 0,
  `clientid` int(11) NOT NULL DEFAULT 0,
  `discount` double NOT NULL DEFAULT 0,
  KEY `matid` (`matid`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `delegateper` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `MatType` int(11) NOT NULL DEFAULT 0,
  `matid` int(11) NOT NULL DEFAULT 0,
  `delid` int(11) NOT NULL DEFAULT 0,
  `per` double NOT NULL DEFAULT 0,
  KEY `matid` (`matid`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `mat_specdef` ( -- inferred
  `msd_id` int(11) NOT NULL AUTO_INCREMENT,
  `msd_sectionid` int(11) NOT NULL DEFAULT 0,
  `msd_name` varchar(255) NOT NULL DEFAULT '',
  `msd_code` varchar(255) NOT NULL DEFAULT '',
  `msd_color` int(11) NOT NULL DEFAULT 536870911,
  `msd_uuid` varchar(50) DEFAULT NULL,
  `msd_ename` varchar(255) NOT NULL DEFAULT '',
  KEY `msd_sectionid` (`msd_sectionid`),
  PRIMARY KEY (`msd_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `custom_forms` ( -- inferred
  `fm_id` int(11) NOT NULL AUTO_INCREMENT,
  `fm_langid` int(11) NOT NULL DEFAULT 0,
  `fm_name` varchar(255) NOT NULL DEFAULT '',
  `fm_ename` varchar(255) NOT NULL DEFAULT '',
  `fm_tbname` varchar(64) NOT NULL DEFAULT '',
  `fm_iscard` set('Y','N') NOT NULL DEFAULT 'N',
  `fm_canshow` set('Y','N') NOT NULL DEFAULT 'N',
  `fm_packageid` int(11) NOT NULL DEFAULT 0,
  `fm_orderid` int(11) NOT NULL DEFAULT 0,
  `fm_menuname` varchar(255) NOT NULL DEFAULT '',
  `fm_menuename` varchar(255) NOT NULL DEFAULT '',
  `fm_fatherid` int(11) NOT NULL DEFAULT 0,
  `fm_uuid` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`fm_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `required_mat` ( -- inferred
  `rm_id` int(11) NOT NULL AUTO_INCREMENT,
  `rm_mat_id` int(11) NOT NULL DEFAULT 0,
  `rm_unit_id` int(11) NOT NULL DEFAULT 0,
  `rm_str_id` int(11) NOT NULL DEFAULT 0,
  `rm_br_id` int(11) NOT NULL DEFAULT 0,
  `rm_amount` double NOT NULL DEFAULT 0,
  `rm_date` date DEFAULT NULL,
  `rm_user_id` int(11) NOT NULL DEFAULT 0,
  `rm_colorid` int(11) NOT NULL DEFAULT 0,
  `rm_sizeid` int(11) NOT NULL DEFAULT 0,
  `rm_Sourceid` int(11) NOT NULL DEFAULT 0,
  `rm_percentid` int(11) NOT NULL DEFAULT 0,
  KEY `rm_mat_id` (`rm_mat_id`),
  PRIMARY KEY (`rm_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `paper_notetype` ( -- inferred
  `pnt_id` int(11) NOT NULL AUTO_INCREMENT,
  `pnt_name` varchar(255) NOT NULL DEFAULT '',
  `pnt_ename` varchar(255) NOT NULL DEFAULT '',
  `pnt_recacc` int(11) NOT NULL DEFAULT 0,
  `pnt_payacc` int(11) NOT NULL DEFAULT 0,
  `pnt_menu` varchar(255) NOT NULL DEFAULT '',
  `pnt_emenu` varchar(255) NOT NULL DEFAULT '',
  `pnt_genbn` varchar(10) NOT NULL DEFAULT '',
  `pnt_type` int(11) NOT NULL DEFAULT 0,
  `pnt_comacc` int(11) NOT NULL DEFAULT 0,
  `pnt_acomacc` int(11) NOT NULL DEFAULT 0,
  `pnt_defcurid` int(11) NOT NULL DEFAULT 0,
  `pnt_bntypeid` int(11) NOT NULL DEFAULT 0,
  `pnt_defbankid` int(11) NOT NULL DEFAULT 0,
  `pnt_autocollect` varchar(10) NOT NULL DEFAULT '',
  `pnt_DefPerlevel` int(11) NOT NULL DEFAULT 0,
  `pnt_Optypes` varchar(255) NOT NULL DEFAULT '',
  `Pnt_specialBanklist` varchar(255) NOT NULL DEFAULT '',
  `Pnt_specialSourceBanklist` varchar(255) NOT NULL DEFAULT '',
  `pnt_customfields` text,
  `paper_notetype_uuid` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`pnt_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `paper_operationType` ( -- inferred
  `Pnop_id` int(11) NOT NULL AUTO_INCREMENT,
  `Pnop_name` varchar(255) NOT NULL DEFAULT '',
  `Pnop_ename` varchar(255) NOT NULL DEFAULT '',
  `Pnop_direction` int(11) NOT NULL DEFAULT 0,
  `Pnop_InitialOP` set('Y','N') NOT NULL DEFAULT 'N',
  `Pnop_FinalOP` set('Y','N') NOT NULL DEFAULT 'N',
  `Pnop_divisible` set('Y','N') NOT NULL DEFAULT 'N',
  `Pnop_AvilabelAfterPnops` varchar(255) NOT NULL DEFAULT '',
  `Pnop_FAccType` int(11) NOT NULL DEFAULT 0,
  `Pnop_FAccId` int(11) NOT NULL DEFAULT 0,
  `Pnop_SAccType` int(11) NOT NULL DEFAULT 0,
  `Pnop_SAccId` int(11) NOT NULL DEFAULT 0,
  `Pnop_Calccommision` set('Y','N') NOT NULL DEFAULT 'N',
  `Pnop_BnTypeId` int(11) NOT NULL DEFAULT 0,
  `Pnop_uuid` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`Pnop_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `modifiertemplate` ( -- inferred
  `modifiertemplate_id` int(11) NOT NULL AUTO_INCREMENT,
  `modifiertemplate_name` varchar(255) NOT NULL DEFAULT '',
  `modifiertemplate_uuid` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`modifiertemplate_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `Res_ActivityLog` ( -- inferred
  `ral_id` int(11) NOT NULL AUTO_INCREMENT,
  `rml_recordtype` int(11) NOT NULL DEFAULT 0,
  `rml_bill_uuid` varchar(50) NOT NULL DEFAULT '',
  `rml_matid` int(11) NOT NULL DEFAULT 0,
  `rml_tbid` int(11) NOT NULL DEFAULT 0,
  `rml_userid` int(11) NOT NULL DEFAULT 0,
  `rml_garsonid` int(11) NOT NULL DEFAULT 0,
  `rml_billval` double NOT NULL DEFAULT 0,
  `rml_oldval` double NOT NULL DEFAULT 0,
  `rml_newval` double NOT NULL DEFAULT 0,
  `rml_newbillid` double NOT NULL DEFAULT 0,
  `rml_newtbid` double NOT NULL DEFAULT 0,
  `rml_note` text,
  `rml_pcname` varchar(255) NOT NULL DEFAULT '',
  `rml_billstat` int(11) NOT NULL DEFAULT 0,
  `rml_delid` int(11) NOT NULL DEFAULT 0,
  `rml_adminid` int(11) NOT NULL DEFAULT 0,
  `rml_datetime` datetime DEFAULT NULL,
  `rml_Qnt` double NOT NULL DEFAULT 0,
  `rml_giftqnt` double NOT NULL DEFAULT 0,
  KEY `rml_tbid` (`rml_tbid`),
  PRIMARY KEY (`ral_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `webhook` (
  `wh_id` int(11) NOT NULL AUTO_INCREMENT,
  `wh_name` varchar(255) NOT NULL DEFAULT '',
  `wh_event` int(11) NOT NULL DEFAULT 0,
  `wh_class` int(11) NOT NULL DEFAULT 0,
  `wh_url` varchar(255) NOT NULL DEFAULT '',
  `wh_username` varchar(255) NOT NULL DEFAULT '',
  `wh_pwd` varchar(255) NOT NULL DEFAULT '',
  `wh_uuid` varchar(50) NOT NULL DEFAULT '',
  PRIMARY KEY (`wh_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `payment_conditions` ( -- inferred
  `pc_id` int(11) NOT NULL AUTO_INCREMENT,
  `pc_Orgin` int(11) NOT NULL DEFAULT 0,
  `pc_Orginid` int(11) NOT NULL DEFAULT 0,
  `pc_value` double NOT NULL DEFAULT 0,
  `pc_MaturityDate` date DEFAULT NULL,
  `pc_CreateDate` date DEFAULT NULL,
  `pc_Date` date DEFAULT NULL,
  `pc_type` int(11) NOT NULL DEFAULT 0,
  `pc_count` int(11) NOT NULL DEFAULT 0,
  `pc_datetype` int(11) NOT NULL DEFAULT 0,
  `pc_disdayscount` varchar(50) NOT NULL DEFAULT '',
  `pc_disper` varchar(50) NOT NULL DEFAULT '',
  `pc_disval` varchar(50) NOT NULL DEFAULT '',
  `pc_note` text,
  `pc_stat` int(11) NOT NULL DEFAULT 0,
  `pc_Clientid` int(11) NOT NULL DEFAULT 0,
  `pc_raccid` int(11) NOT NULL DEFAULT 0,
  `pc_ccid` int(11) NOT NULL DEFAULT 0,
  `pc_Client_accid` int(11) NOT NULL DEFAULT 0,
  `pc_per_level` int(11) NOT NULL DEFAULT 0,
  `pc_brid` int(11) NOT NULL DEFAULT 0,
  `pc_uid` int(11) NOT NULL DEFAULT 0,
  `pc_Cur_id` int(11) NOT NULL DEFAULT 0,
  `pc_Cur_equal` double NOT NULL DEFAULT 0,
  `pc_Bnid` int(11) NOT NULL DEFAULT 0,
  `pc_accid` int(11) NOT NULL DEFAULT 0,
  `pc_uuid` varchar(50) DEFAULT NULL,
  KEY `pc_Orginid` (`pc_Orgin`,`pc_Orginid`),
  PRIMARY KEY (`pc_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `custom_fields` ( -- inferred
  `CustomFields_ID` int(11) NOT NULL AUTO_INCREMENT,
  `CustomFields_Name` varchar(255) NOT NULL DEFAULT '',
  `CustomFields_EName` varchar(255) NOT NULL DEFAULT '',
  `CustomFields_FieldName` varchar(64) NOT NULL DEFAULT '',
  `CustomFields_Index` int(11) NOT NULL DEFAULT 0,
  `CustomFields_CardID` int(11) NOT NULL DEFAULT 0,
  `CustomFields_Type` int(11) NOT NULL DEFAULT 0,
  `CustomFields_ENumValues` text,
  `CustomFields_Reciure` varchar(10) NOT NULL DEFAULT '',
  `CustomFields_Unique` varchar(10) NOT NULL DEFAULT '',
  `CustomFields_DefVal` varchar(255) NOT NULL DEFAULT '',
  `CustomFields_ShowInRep` set('Y','N') NOT NULL DEFAULT 'N',
  `CustomFields_SearchTag` int(11) NOT NULL DEFAULT 0,
  `CustomFields_GroupId` int(11) NOT NULL DEFAULT 0,
  `CustomFields_DisplayWidth` int(11) NOT NULL DEFAULT 0,
  `CustomFields_length` int(11) NOT NULL DEFAULT 256,
  `CustomFields_uuid` varchar(50) DEFAULT NULL,
  KEY `CustomFields_CardID` (`CustomFields_CardID`),
  PRIMARY KEY (`CustomFields_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `paper_note` ( -- inferred
  `pn_id` int(11) NOT NULL AUTO_INCREMENT,
  `pn_type` int(11) NOT NULL DEFAULT 0,
  `pn_tid` int(11) NOT NULL DEFAULT 0,
  `pn_number` varchar(255) NOT NULL DEFAULT '',
  `pn_releasedate` date DEFAULT NULL,
  `pn_MaturityDate` date DEFAULT NULL,
  `pn_InOut` int(11) NOT NULL DEFAULT 0,
  `pn_fto_accid` int(11) NOT NULL DEFAULT 0,
  `pn_fto_ccid` int(11) NOT NULL DEFAULT 0,
  `pn_accid` int(11) NOT NULL DEFAULT 0,
  `pn_ccid` int(11) NOT NULL DEFAULT 0,
  `pn_value` double NOT NULL DEFAULT 0,
  `pn_curid` int(11) NOT NULL DEFAULT 0,
  `pn_curequal` double NOT NULL DEFAULT 0,
  `pn_note` text,
  `pn_prelevel` int(11) NOT NULL DEFAULT 0,
  `pn_uid` int(11) NOT NULL DEFAULT 0,
  `pn_brid` int(11) NOT NULL DEFAULT 0,
  `pn_Cdatetime` datetime DEFAULT NULL,
  `pnt_enternalnum` varchar(255) NOT NULL DEFAULT '',
  `pnt_bankid` int(11) NOT NULL DEFAULT 0,
  `pn_payee` varchar(255) NOT NULL DEFAULT '',
  `pnt_exporterbankid` int(11) NOT NULL DEFAULT 0,
  `pn_delid` int(11) NOT NULL DEFAULT 0,
  `pn_drawer` varchar(255) NOT NULL DEFAULT '',
  `pn_drawee` varchar(255) NOT NULL DEFAULT '',
  `Pn_Sn` varchar(255) NOT NULL DEFAULT '',
  `pn_iscache` set('Y','N') NOT NULL DEFAULT 'N',
  `pn_FPOnly` set('Y','N') NOT NULL DEFAULT 'N',
  `pn_DueDate` set('Y','N') NOT NULL DEFAULT 'N',
  `pn_CO` set('Y','N') NOT NULL DEFAULT 'N',
  `pn_ClientId` int(11) NOT NULL DEFAULT 0,
  `pn_Client_accid` int(11) NOT NULL DEFAULT 0,
  `pn_mseries` int(11) NOT NULL DEFAULT 0,
  `pb_bnid` int(11) NOT NULL DEFAULT 0,
  `pn_stat` int(11) NOT NULL DEFAULT 0,
  `pn_orgin` int(11) NOT NULL DEFAULT 0,
  `pn_orginid` int(11) NOT NULL DEFAULT 0,
  `pn_ComValue` double NOT NULL DEFAULT 0,
  `pn_remainVal` double NOT NULL DEFAULT 0,
  `pn_uuid` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`pn_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
-- Point-of-sale bills keep the shape of the bills they are posted into.
CREATE TABLE IF NOT EXISTS `pos_bill` LIKE `bill`;
CREATE TABLE IF NOT EXISTS `pos_bill_detail` LIKE `bill_detail`;
ALTER TABLE branch_matprice ADD COLUMN IF NOT EXISTS brp_utid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_curid int NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS brp_buyprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_sellprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_hgprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_gprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_Exp_Price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_Dis_Price double NOT NULL DEFAULT 0;
ALTER TABLE user_pertemplate ADD COLUMN IF NOT EXISTS User_Type varchar(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0;
ALTER TABLE currency ADD COLUMN IF NOT EXISTS CurrInsingle varchar(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS CurrInPlural varchar(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS FracInsingle varchar(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS FracInPlural varchar(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS FracsInUnit int NOT NULL DEFAULT 0;
